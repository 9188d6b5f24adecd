#pragma once

void UpdateBullets();
