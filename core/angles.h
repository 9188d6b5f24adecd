// One degree in radians, as every angle of the game counts it (a float).
#pragma once

constexpr float OneDegree = 0.017453289f;
