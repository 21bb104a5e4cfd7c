// The main thread's message queue, shared by the window module and the backends.
#pragma once
#include "host/window.h"

namespace host::detail {

// Input from the backend (keys, mouse, the close box): taken after every posted message.
void queueInput(std::uint32_t message, WParam wParam, LParam lParam);
// The program's main window (the first one created), 0 before it exists.
WindowHandle mainWindowHandle();
// Test hook: empties both queues and forgets the key state, classes and windows.
void resetWindowState();

}  // namespace host::detail
