// Stands in for the window, the message queue, window-procedure dispatch, the cursor and message boxes.
#pragma once
#include <cstdint>
#include <string>

#include "host/geometry.h"

namespace host {

using WindowHandle = std::uintptr_t;  // 0 = none
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(WindowHandle, std::uint32_t, WParam, LParam);

// Message ids, with the platform's values (the game stores and compares them).
inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t MM_MCINOTIFY = 0x03B9;
inline constexpr std::uint32_t WM_USER = 0x0400;

// Window and class styles the game passes.
inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The menu bar's height. Ours is drawn over the window's picture and takes none of its rows: 0.
inline constexpr int SM_CYMENUSIZE = 55;
inline constexpr std::uint32_t RDW_FRAME = 0x0400;

// Message-box flags and answers.
enum class BoxButtons : std::uint32_t { Ok = 0x0, OkCancel = 0x1, YesNo = 0x4 };
enum class BoxAnswer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct Message {
    WindowHandle window = 0;
    std::uint32_t message = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0;
};

struct WindowClass {
    std::string className;
    WindowProc proc = nullptr;
    std::uint32_t style = 0;
    int iconId = 0;
    std::string menuName;
};

enum class Peek : std::uint32_t { NoRemove = 0, Remove = 1 };

bool registerClass(const WindowClass& windowClass);
// Creates the program's window of a registered class. The backend opens its real window here.
WindowHandle createWindow(const std::string& className, const std::string& caption, std::uint32_t style,
                          int x, int y, int width, int height);
bool destroyWindow(WindowHandle window);
bool showWindow(WindowHandle window, int command);
void updateWindow(WindowHandle window);
bool redrawWindow(WindowHandle window, std::uint32_t flags);
bool isWindow(WindowHandle window);
// The main window of another running program of ours with this class and caption (FindWindow), or
// 0; the other program answers over a local socket in the per-user home.
WindowHandle findWindow(const std::string& className, const std::string& caption);
// Brings a window (ours or one that findWindow gave) to the front and gives it the focus.
bool setForegroundWindow(WindowHandle window);

// Takes (or looks at) one message: posted messages first, then input; but right after a message
// posted by another thread was taken, waiting input goes first once, so such a stream never
// starves the input.
// With nothing queued it gives the processor back for at most a millisecond and returns false.
bool peekMessage(Message& out, Peek mode = Peek::Remove);
// Waits until a message arrives and takes it; false when it was WM_QUIT.
bool getMessage(Message& out);
// Makes WM_CHAR messages from key messages of printable characters.
bool translateMessage(const Message& message);
LResult dispatchMessage(const Message& message);
LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
// Thread-safe: any thread may post.
bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
void postQuitMessage(int exitCode);

// The cursor's show counter: visible while it is 0 or more. Returns the new count.
int showCursor(bool show);
int systemMetric(int index);

// A modal message box over the game. Posted messages keep reaching the window procedure meanwhile.
BoxAnswer messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                     BoxButtons buttons = BoxButtons::Ok);
void messageBeep();

// The virtual-key state as GetKeyboardState gives it: bit 7 of an entry is set while the key is
// down; the entries change as key messages are taken from the queue.
void getKeyboardState(std::uint8_t state[256]);
bool isKeyDown(int virtualKey);

// The last mouse position seen by the window, in display pixels.
Point lastMousePosition();

}  // namespace host
