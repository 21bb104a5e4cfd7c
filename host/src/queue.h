// The main thread's message queue, shared by the window module and the backends.
#pragma once
#include "host/window.h"

namespace host::detail {

// Input from the backend (keys, mouse, the close box): taken after the posted messages, but one
// input message after each message posted by another thread.
void queueInput(std::uint32_t message, WParam wParam, LParam lParam);
// The program's main window (the first one created), 0 before it exists.
WindowHandle mainWindowHandle();
// Modal loops: take the first posted message only, or the first input message (the key state
// follows it as a peek would). False when there is none.
bool takePostedMessage(Message& out);
bool takeInputMessage(Message& out);
// The main window's picture was lost (exposed, resized): a WM_PAINT is taken once nothing else
// waits. A repaint (beginPaint) makes it valid again.
void invalidateWindow();
void validateWindow();
// The main window's picture has the display mode's size.
void setWindowPictureSize(int width, int height);
// Test hook: empties both queues and forgets the key state, classes and windows.
void resetWindowState();

}  // namespace host::detail
