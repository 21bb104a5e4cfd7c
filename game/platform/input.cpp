#include "platform/input.h"

#include <memory>

#include "host/dinput.h"
#include "host/system.h"
#include "host/window.h"
#include "platform/startup.h"

std::int16_t commandCode = 0;
std::int32_t inputSeen = 0;
std::int32_t joyPauseLatch = 0;
std::int32_t keyStatePage = 0;

namespace {
std::unique_ptr<host::InputSystem> inputSystem;
}

int initDirectInput(std::uintptr_t, std::uintptr_t) {
    return host::createInputSystem(inputSystem) == host::DiResult::DI_OK ? 1 : 0;
}

void releaseInputDevices() { inputSystem.reset(); }

void pumpMessage() {
    host::Message m;
    if (host::peekMessage(m, host::Peek::Remove)) {
        if (m.message == host::WM_QUIT) host::exitProcess(0);
        host::translateMessage(m);
        host::dispatchMessage(m);
    }
}

// Until the key mapping is built: the poll keeps the window's messages flowing and reads nothing.
std::int32_t pollInput(int) {
    inputSeen = 0;
    commandCode = 0;
    keyStatePage = 0;
    pumpMessage();
    return inputSeen;
}
