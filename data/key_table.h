// The 75 keys a binding byte of config.dat can name, as virtual-key codes.
#pragma once
#include <cstdint>

constexpr int KeyTableSize = 75;
extern const uint8_t KeyTable[KeyTableSize];

// The virtual-key code bound by a key-binding byte; 0 (never down) when the
// byte is outside the key table.
inline int BoundKey(uint8_t binding) { return binding < KeyTableSize ? KeyTable[binding] : 0; }
