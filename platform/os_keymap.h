// Physical key positions (SDL scancodes) to Windows virtual-key codes, named
// as on a US keyboard.
#pragma once
#include <cstdint>

// 0 when the scancode has no virtual-key code.
int OsScancodeToVk(int scancode);
