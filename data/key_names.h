// Names of keys as players and tools write them: "W", "SPACE", "LBUTTON",
// "NUMPAD5", "F12".  Shared by selkhar-setup and the input scripts of the
// headless tools.
#pragma once

// The name of a virtual-key code, or null when it has none.
const char* VirtualKeyName(int vk);
// The virtual-key code of a name (any letter case), or -1.
int VirtualKeyFromName(const char* name);
