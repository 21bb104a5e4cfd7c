// The main window's procedure: menu commands, keys, the CD notification and the close box.
#pragma once
#include <cstdint>

#include "host/window.h"

extern char typedChars[6];
extern std::int32_t typedCount;
extern std::int32_t aimGuide1P;
extern std::int32_t aimGuide2P;
// The last horizontal mouse position, in display pixels, kept for the mouse aim.
extern std::int32_t mouseX;

host::LResult mainWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam);
// Enables the pause menu's File items from the menu words, when the menu exists.
void updateFileMenuItems();
