#include "host/window.h"

#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "backend.h"
#include "host/clock.h"
#include "queue.h"
#include "ui_model.h"
#include "window_finder.h"

namespace host {
namespace {

struct WindowRecord {
    std::string className;
    std::string caption;
    bool alive = false;
};

std::mutex queueMutex;
struct Posted {
    Message message;
    bool fromOtherThread;
};
std::deque<Posted> posted;  // PostMessage: before input
std::deque<Message> input;   // keyboard, mouse, close box
bool quitPosted = false;
int quitCode = 0;
bool paintWanted = false;  // the main window waits for a repaint
// The last message taken was posted by another thread: input that waits goes next, so a stream of
// such messages never starves the keys, clicks and close box. The program's own posts keep their
// place before input.
bool inputsTurn = false;
const std::thread::id mainThread = std::this_thread::get_id();  // set before main starts

std::map<std::string, WindowClass> classes;  // main thread only
// A destroyed window keeps its record with alive set to false, so its handle is not given out
// again before resetWindowState.
std::map<WindowHandle, WindowRecord> windows;
// Windows of other programs that findWindow answered for, by their handles (kForeignWindow set).
constexpr WindowHandle kForeignWindow = 0x40000000u;
std::map<WindowHandle, WindowRecord> foreignWindows;
WindowHandle mainHandle = 0;
WindowHandle nextHandle = 1;
int cursorCount = 0;
// Bit 0x80 of an entry means the key is down; the other bits are left as they are.
std::array<std::uint8_t, 256> keyState{};
Point mouse{};

// The cut to 32 bits makes the stamp wrap after about 49.7 days of clock time.
std::uint32_t stamp() { return static_cast<std::uint32_t>(detail::backend().peekMillis()); }

bool takeOne(Message& out, bool remove) {
    std::lock_guard lock(queueMutex);
    const bool takePosted = !posted.empty() && !(inputsTurn && !input.empty());
    if (takePosted) {
        out = posted.front().message;
        if (remove) {
            inputsTurn = posted.front().fromOtherThread;
            posted.pop_front();
        }
        return true;
    }
    if (remove) inputsTurn = false;
    std::deque<Message>* q = !input.empty() ? &input : nullptr;
    if (!q && paintWanted && mainHandle != 0) {
        // A repaint comes only when nothing else waits, and once however often the window was exposed.
        out = Message{mainHandle, WM_PAINT, 0, 0, stamp()};
        if (remove) paintWanted = false;
        return true;
    }
    if (!q) {
        if (!quitPosted) return false;
        out = Message{0, WM_QUIT, static_cast<WParam>(quitCode), 0, stamp()};
        if (remove) quitPosted = false;
        return true;
    }
    out = q->front();
    if (remove) q->pop_front();
    return true;
}

// The key state follows the key messages as the program takes them, like GetKeyboardState.
void noteTaken(const Message& m) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        keyState[m.wParam & 0xFF] |= 0x80;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keyState[m.wParam & 0xFF] &= 0x7F;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Each half is read as a signed 16-bit number, so positions left of or above the window
        // survive: 0x0014FFF6 gives x = -10, y = 20.
        mouse = Point{static_cast<std::int16_t>(m.lParam & 0xFFFF), static_cast<std::int16_t>((m.lParam >> 16) & 0xFFFF)};
        break;
    default:
        break;
    }
}

}  // namespace

namespace detail {

void queueInput(std::uint32_t message, WParam wParam, LParam lParam) {
    std::lock_guard lock(queueMutex);
    // Input is addressed to the main window; before there is one the handle is 0, which
    // dispatchMessage later replaces by the main window.
    input.push_back(Message{mainHandle, message, wParam, lParam, stamp()});
}

WindowHandle mainWindowHandle() { return mainHandle; }

void invalidateWindow() {
    std::lock_guard lock(queueMutex);
    paintWanted = true;
}

void validateWindow() {
    std::lock_guard lock(queueMutex);
    paintWanted = false;
}

bool takePostedMessage(Message& out) {
    std::lock_guard lock(queueMutex);
    if (posted.empty()) return false;
    out = posted.front().message;
    posted.pop_front();
    return true;
}

bool takeInputMessage(Message& out) {
    {
        std::lock_guard lock(queueMutex);
        if (input.empty()) return false;
        out = input.front();
        input.pop_front();
    }
    // Input taken this way bypasses peekMessage, so the key and mouse state has to be updated here
    // too.
    noteTaken(out);
    return true;
}

void resetWindowState() {
    std::lock_guard lock(queueMutex);
    posted.clear();
    input.clear();
    quitPosted = false;
    paintWanted = false;
    inputsTurn = false;
    classes.clear();
    windows.clear();
    foreignWindows.clear();
    stopListening();
    mainHandle = 0;
    nextHandle = 1;
    cursorCount = 0;
    keyState.fill(0);
    mouse = {};
}

}  // namespace detail

bool registerClass(const WindowClass& windowClass) {
    if (windowClass.className.empty() || !windowClass.proc) return false;
    // Registering a name again replaces the class, and existing windows of that name use the new
    // procedure from then on, because sendMessage looks it up on each call.
    classes[windowClass.className] = windowClass;
    return true;
}

WindowHandle createWindow(const std::string& className, const std::string& caption, std::uint32_t, int, int,
                          int, int) {
    if (!classes.count(className)) return 0;
    // Only a first window opens one in the backend, and if that fails no handle is used up. The
    // main handle stays set after destroyWindow, so a later window does not take over the role.
    const bool first = mainHandle == 0;
    if (first && !detail::backend().openWindow(classes[className], caption)) return 0;
    WindowHandle h = nextHandle++;
    windows[h] = WindowRecord{className, caption, true};
    if (first) {
        mainHandle = h;
        detail::listenForFinders(className, caption);
    }
    // The record and the main handle must be in place by now: sendMessage finds the procedure
    // through the record, and the procedure may already ask for the main window. Its answer to
    // WM_CREATE is not looked at.
    sendMessage(h, WM_CREATE, 0, 0);
    return h;
}

bool destroyWindow(WindowHandle window) {
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.alive) return false;
    // The procedure runs while the window still counts as alive, so isWindow holds during
    // WM_DESTROY. Windows it creates meanwhile do not invalidate the map iterator.
    sendMessage(window, WM_DESTROY, 0, 0);
    it->second.alive = false;
    if (window == mainHandle) {
        detail::stopListening();
        detail::backend().closeWindow();
    }
    return true;
}

WindowHandle findWindow(const std::string& className, const std::string& caption) {
    // The program's own live windows are tried first; only then is another program asked over its
    // socket.
    for (const auto& [h, w] : windows) {
        if (w.alive && w.className == className && w.caption == caption) return h;
    }
    if (!detail::askWindow(className, caption, false)) return 0;
    // The first foreign handle is 0x40000001, the next 0x40000002; the high bit keeps them apart
    // from the small numbers createWindow counts up. They are not in the windows map, so isWindow
    // is false for them and sendMessage returns 0.
    const WindowHandle h = kForeignWindow | (foreignWindows.size() + 1);
    foreignWindows[h] = WindowRecord{className, caption, true};
    return h;
}

bool setForegroundWindow(WindowHandle window) {
    if (window == mainHandle && mainHandle != 0) {
        detail::backend().raiseWindow();
        return true;
    }
    const auto it = foreignWindows.find(window);
    // Any other window of this program has nothing to raise, so the answer only tells whether it
    // is alive.
    if (it == foreignWindows.end()) return isWindow(window);
    return detail::askWindow(it->second.className, it->second.caption, true);
}

bool showWindow(WindowHandle window, int) { return isWindow(window); }
void updateWindow(WindowHandle) {}
bool redrawWindow(WindowHandle window, std::uint32_t) { return isWindow(window); }

bool isWindow(WindowHandle window) {
    auto it = windows.find(window);
    return it != windows.end() && it->second.alive;
}

bool peekMessage(Message& out, Peek mode) {
    auto& b = detail::backend();
    // Pumping comes first so that events the backend has just received can be found by this very
    // call.
    b.pumpEvents();
    const bool remove = mode == Peek::Remove;
    if (takeOne(out, remove)) {
        // A message that is only looked at leaves the key state alone; otherwise a key would count
        // as pressed before the program took it.
        if (remove) noteTaken(out);
        return true;
    }
    b.idle();
    return false;
}

bool getMessage(Message& out) {
    // Each empty round ends in the backend's idle(), called by peekMessage. WM_QUIT is still
    // stored in the output when false is returned.
    while (!peekMessage(out, Peek::Remove)) {
    }
    return out.message != WM_QUIT;
}

// The character a key gives on a US keyboard, unshifted and shifted (0 when it gives none).
static char characterOf(int vk, bool shift) {
    struct Punctuation { int vk; char plain, shifted; };
    static constexpr Punctuation kPunctuation[] = {
        {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'}, {191, '/', '?'},
        {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
    };
    // Indexed by the digit, starting at 0: shift with 2 picks '@'.
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : std::tolower(vk));
    if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk);
    if (vk >= 0x60 && vk <= 0x69) return static_cast<char>('0' + vk - 0x60);  // keypad digits
    switch (vk) {
    case 0x20: case 0x0D: case 0x08: case 0x1B: return static_cast<char>(vk);
    case 0x6A: return '*';
    case 0x6B: return '+';
    case 0x6D: return '-';
    case 0x6E: return '.';
    case 0x6F: return '/';
    default: break;
    }
    for (const auto& p : kPunctuation) {
        if (p.vk == vk) return shift ? p.shifted : p.plain;
    }
    return 0;
}

bool translateMessage(const Message& m) {
    if (m.message != WM_KEYDOWN) return false;
    const char c = characterOf(static_cast<int>(m.wParam & 0xFF), (keyState[0x10] & 0x80) != 0);
    if (!c) return false;
    std::lock_guard lock(queueMutex);
    posted.push_front({Message{m.window, WM_CHAR, static_cast<WParam>(static_cast<unsigned char>(c)), m.lParam, m.time},
                       false});
    return true;
}

LResult dispatchMessage(const Message& m) {
    if (m.message == WM_NULL) return 0;
    return sendMessage(m.window ? m.window : mainHandle, m.message, m.wParam, m.lParam);
}

// Calls the procedure directly on the calling thread, past the queues and without holding the
// lock, so a procedure may itself post messages. An unknown window or class gives 0.
LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    auto w = windows.find(window);
    if (w == windows.end()) return 0;
    auto c = classes.find(w->second.className);
    if (c == classes.end() || !c->second.proc) return 0;
    return c->second.proc(window, message, wParam, lParam);
}

LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam, LParam) {
    // Closing destroys the window but does not call postQuitMessage; a program that wants its
    // message loop to end does that in its own procedure.
    if (message == WM_CLOSE) destroyWindow(window);
    return 0;
}

bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    {
        std::lock_guard lock(queueMutex);
        posted.push_back({Message{window, message, wParam, lParam, stamp()}, std::this_thread::get_id() != mainThread});
    }
    // A message from another thread ends the main thread's wait for events.
    if (std::this_thread::get_id() != mainThread) detail::backend().wake();
    return true;
}

void postQuitMessage(int exitCode) {
    std::lock_guard lock(queueMutex);
    // Quit is a flag and not a queue entry: two calls before it is taken give one WM_QUIT, with
    // the later code.
    quitPosted = true;
    quitCode = exitCode;
}

int showCursor(bool show) {
    cursorCount += show ? 1 : -1;
    // The cursor shows while the count is at least 0: after two hides it is -2, and it takes two
    // shows to bring it back.
    detail::backend().setCursorVisible(cursorCount >= 0);
    return cursorCount;
}

int systemMetric(int index) {
    auto& b = detail::backend();
    if (index == SM_CXSCREEN) return b.screenWidth();
    if (index == SM_CYSCREEN) return b.screenHeight();
    return 0;
}

BoxAnswer messageBox(WindowHandle, const std::string& text, const std::string& caption, BoxButtons buttons) {
    // The dialog runner takes the caption first, the reverse of this function's order.
    return detail::runMessageBox(caption, text, buttons);
}

void messageBeep() {}

void getKeyboardState(std::uint8_t state[256]) { std::memcpy(state, keyState.data(), keyState.size()); }

bool isKeyDown(int virtualKey) { return (keyState[virtualKey & 0xFF] & 0x80) != 0; }

// This is the position in the last mouse message taken, so it lags behind moves still in the
// queue.
Point lastMousePosition() { return mouse; }

}  // namespace host
