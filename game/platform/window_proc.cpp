#include "platform/window_proc.h"

#include "netplay/transport.h"
#include "platform/music.h"
#include "platform/startup.h"

char typedChars[6] = {};
std::int32_t typedCount = 0;
std::int32_t aimGuide1P = 0;
std::int32_t aimGuide2P = 0;
std::int32_t mouseX = 0;

// Until the menus are built there is no menu to refresh.
void updateFileMenuItems() {}

host::LResult mainWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam) {
    switch (message) {
    case host::MM_MCINOTIFY: return onCdNotify(wParam, lParam);
    case WM_NETMESSAGE: handleNetMessages(); return 0;
    case host::WM_MOUSEMOVE:
        mouseX = static_cast<std::int16_t>(lParam & 0xFFFF);
        return 0;
    case host::WM_CLOSE:
        quitApp();
    default:
        return host::defWindowProc(window, message, wParam, lParam);
    }
}
