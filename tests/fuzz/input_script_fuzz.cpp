// The headless input script: any text is parsed, then played on a window for the first frames, its
// keys, clicks, menu commands and joystick events taken from the queue and the devices, and its dialog
// answers given to message boxes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend.h"
#include "fuzz_support.h"
#include "headless/input_script.h"
#include "host/dinput.h"
#include "host/window.h"
#include "settings.h"
#include "queue.h"

namespace {
constexpr int kFrames = 40;

host::LResult plainProc(host::WindowHandle window, std::uint32_t message, host::WParam w, host::LParam l) {
    if (message == host::WM_CLOSE) return 0;  // the window stays for the rest of the run
    return host::defWindowProc(window, message, w, l);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    host::detail::parseInputScript(text, &errors);

    const std::string path = fuzz::dir() + "/input.txt";
    fuzz::writeFile(path, data, size);
    setenv("ZINDLE_INPUT", path.c_str(), 1);
    host::detail::reloadSettings();
    host::detail::resetBackend();
    host::detail::resetWindowState();
    host::registerClass({"FuzzInput", plainProc, 0, 0, ""});
    const host::WindowHandle window = host::createWindow("FuzzInput", "FuzzInput", host::WS_POPUP, 0, 0, 640, 480);
    std::unique_ptr<host::InputSystem> input;
    host::createInputSystem(0x0500, input);
    std::unique_ptr<host::InputDevice> keyboard;
    if (input) input->createKeyboard(keyboard);

    static std::uint16_t pixel = 0;  // a one-pixel frame: only the count of frames matters here
    for (int frame = 0; frame < kFrames; ++frame) {
        host::detail::backend().present(&pixel, 1, 1);
        host::Message m;
        while (host::peekMessage(m, host::Peek::Remove)) {
            host::translateMessage(m);
            host::dispatchMessage(m);
        }
        std::uint8_t keys[256];
        host::getKeyboardState(keys);
        for (int j = 0; input && j < input->joystickCount() && j < 4; ++j) {
            std::unique_ptr<host::InputDevice> joy;
            if (input->createJoystick(j, joy) != host::DiResult::DI_OK || !joy) continue;
            joy->setAxisRange(host::JoyAxis::X, -100, 100);
            joy->setDeadZone(host::JoyAxis::Y, 2500);
            joy->acquire();
            joy->poll();
            host::JoyState state{};
            joy->getJoyState(state);
        }
        if (frame % 10 == 5) host::messageBox(window, "fuzz", "fuzz", host::BoxButtons::YesNo);
    }
    host::destroyWindow(window);
    unsetenv("ZINDLE_INPUT");
    return 0;
}
