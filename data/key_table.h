// The 75 keys a binding byte of config.dat can name, as virtual-key codes.
#pragma once
#include <cstdint>

constexpr int KeyTableSize = 75;
extern const uint8_t KeyTable[KeyTableSize];
