#pragma once

void UpdateGrenades();
