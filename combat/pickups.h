// Weapons lying in the world.
#pragma once

void UpdatePickups();
