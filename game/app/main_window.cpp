#include "app/main_window.h"

#include "netplay/session.h"
#include "netplay/transport.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/startup.h"
#include "platform/window_proc.h"

namespace {

// Network sets up a session and ends the pause with command word 8; when it cannot, the pause goes on.
void runNetworkCommand() {
    if (startNetworkPlay()) {
        inputSeen = 1;
        commandCode = Command::Network;
        paused = 0;
    } else {
        host::messageBox(mainWindow, "Abort Network play initialize", kEdition.windowName);
    }
}

}  // namespace

host::LResult mainWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam) {
    if (message == WM_NETMESSAGE) {
        inputSeen = 0;
        handleNetMessages();
        return 0;
    }
    if (message == host::WM_COMMAND && static_cast<std::uint32_t>(wParam) == CMD_NETWORK) {
        inputSeen = 0;
        runNetworkCommand();
        return host::defWindowProc(window, message, wParam, lParam);
    }
    return platformWndProc(window, message, wParam, lParam);
}
