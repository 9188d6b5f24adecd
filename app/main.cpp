#include "app/window.h"

int main() { return WinMain() ? 0 : 1; }
