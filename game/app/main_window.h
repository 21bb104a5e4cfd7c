// The main window's procedure. What reaches into network play (the receive thread's hand-off and the
// pause menu's Network command) is dispatched here; every other message is the platform's.
#pragma once
#include <cstdint>

#include "host/window.h"

host::LResult mainWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam);
