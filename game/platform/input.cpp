#include "platform/input.h"

#include <memory>

#include "host/keys.h"
#include "host/system.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/options.h"
#include "platform/peer_link.h"
#include "platform/pause.h"
#include "platform/startup.h"
#include "play/player_record.h"

std::uint8_t keyState[4][256] = {};
std::int32_t keyStatePage = 0;
std::int16_t commandCode = 0;
std::int32_t inputSeen = 0;
std::int32_t skipPauseKey = 0;
std::int32_t enterLatch = 0;
std::int32_t joyButtonLatch[2][4] = {};
std::int32_t joyPauseLatch = 0;
std::int32_t joyPausePressed = 0;
std::int32_t joyPauseIgnored[2] = {};
std::int32_t joystick1Present = 0;
std::int32_t joystick2Present = 0;
int inputDeviceCount = 0;
int currentInputDevice = -1;

namespace {

std::unique_ptr<host::InputDevice> inputDevices[MAX_INPUT_DEVICES];

constexpr int kJoystickPauseButton = 8;
std::int32_t joyPauseHeld[2] = {};  // each joystick's pause button at its last poll

// Player 1's mouse fire: the button is down, or was pressed in the frame being waited out. A click
// comes as a press and a release one message after the other, early in a frame's wait, and the frame
// acts on what the wait's last poll leaves: so a press counts until the next frame is drawn.
std::int32_t mouseButtonDown = 0;
std::int32_t mousePressed = 0;
std::uint32_t mousePressFrame = 0;

bool mouseFireDown() {
    if (mousePressed && mousePressFrame != framesFlipped) mousePressed = 0;
    return mouseButtonDown || mousePressed;
}

// Sets the same high bit that the keyboard read uses for a key held down. The next pollInput
// overwrites the page, so a press made here lasts one poll and must be repeated while the stick is
// held.
void pressKey(std::int32_t vk) { keyState[keyStatePage][vk & 0xFF] |= 0x80; }

// Takes one waiting message and hands it to the window procedure.
void dispatchOne() {
    host::Message m;
    if (host::peekMessage(m, host::Peek::Remove)) {
        host::translateMessage(m);
        host::dispatchMessage(m);
    }
}

// Maps one player's five keys; the last key found down wins: fire over down over up over right over left.
void mapPlayerKeys(int player) {
    const KeyBinding& k = options.keys[player];
    const std::int32_t codes[5] = {k.left, k.right, k.up, k.down, k.fire};
    constexpr std::int16_t kInput[5] = {InputCode::Left, InputCode::Right, InputCode::Up, InputCode::Down,
                                       InputCode::Fire};
    for (int i = 0; i < 5; ++i) {
        if (!isKeyDown(codes[i])) continue;
        inputSeen = 1;
        players[player].inputCode = kInput[i];
        if (player == 0) commandCode = kInput[i];  // the command words of the keys are the same numbers
    }
}

}  // namespace

// Gives 0x80 or 0, so test it against zero and never against 1.
std::int32_t isKeyDown(std::int32_t virtualKey) { return keyState[keyStatePage][virtualKey & 0xFF] & 0x80; }

// Takes ownership either way: a device that finds the list full is destroyed on return.
void addInputDevice(std::unique_ptr<host::InputDevice> device) {
    if (device && inputDeviceCount < MAX_INPUT_DEVICES) inputDevices[inputDeviceCount++] = std::move(device);
}

// Keeps one device acquired at a time by letting go of the previous one first. The 1 means that
// the slot exists; whether acquiring it worked is not reported.
int selectInputDevice(int index) {
    if (index < 0 || index >= inputDeviceCount) return 0;
    if (currentInputDevice >= 0 && inputDevices[currentInputDevice]) inputDevices[currentInputDevice]->unacquire();
    currentInputDevice = index;
    inputDevices[index]->acquire();
    return 1;
}

int acquireInputDevice() {
    if (currentInputDevice < 0 || !inputDevices[currentInputDevice]) return 0;
    return inputDevices[currentInputDevice]->acquire() == host::DiResult::DI_OK ? 1 : 0;
}

// The keyboard is required and its failure returns 0, while joysticks are optional and still leave
// 1. The keyboard has to be added first, because the rest of the code expects joysticks from slot
// 1 on.
int initDirectInput(std::uintptr_t, std::uintptr_t) {
    std::unique_ptr<host::InputSystem> system;
    if (host::createInputSystem(0x0300, system) != host::DiResult::DI_OK) {
        host::debugOutput("DirectInputCreate 3.0 FAILED");
        return 0;
    }
    std::unique_ptr<host::InputDevice> keyboard;
    if (system->createKeyboard(keyboard) != host::DiResult::DI_OK) {
        host::debugOutput("IDirectInput::CreateDevice FAILED");
        return 0;
    }
    addInputDevice(std::move(keyboard));
    system.reset();

    if (host::createInputSystem(0x0500, system) != host::DiResult::DI_OK) {
        host::debugOutput("DirectInputCreate 5.0 FAILED - no joystick support");
    } else {
        const int count = system->joystickCount();
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<host::InputDevice> joystick;
            if (system->createJoystick(i, joystick) != host::DiResult::DI_OK) {
                host::debugOutput("IDirectInput::CreateDevice FAILED");
                continue;
            }
            // Both axes from -1000 to 1000; the dead zone is half the range, so any push counts.
            if (joystick->setAxisRange(host::JoyAxis::X, -1000, 1000) != host::DiResult::DI_OK ||
                joystick->setAxisRange(host::JoyAxis::Y, -1000, 1000) != host::DiResult::DI_OK) {
                host::debugOutput("IDirectInputDevice::SetProperty(DIPH_RANGE) FAILED");
                // A joystick that can't be created is skipped, but one that can't be configured
                // ends the search; those already added stay.
                break;
            }
            if (joystick->setDeadZone(host::JoyAxis::X, 5000) != host::DiResult::DI_OK ||
                joystick->setDeadZone(host::JoyAxis::Y, 5000) != host::DiResult::DI_OK) {
                host::debugOutput("IDirectInputDevice::SetProperty(DIPH_DEADZONE) FAILED");
                break;
            }
            addInputDevice(std::move(joystick));
        }
    }
    joystick1Present = selectInputDevice(1);
    joystick2Present = selectInputDevice(2);
    return 1;
}

void releaseInputDevices() {
    if (currentInputDevice >= 0 && inputDevices[currentInputDevice]) inputDevices[currentInputDevice]->unacquire();
    for (auto& d : inputDevices) d.reset();
    // With the count at 0, selectInputDevice refuses each index, so pollJoysticks touches no
    // device even if the presence flags are still set.
    inputDeviceCount = 0;
    currentInputDevice = -1;
}

void applyJoystickState(int joystick, const host::JoyState& s) {
    const int player = joystick;
    const KeyBinding& k = options.keys[player];
    if (s.y < 0) pressKey(k.up);
    if (s.y > 0) pressKey(k.down);
    if (s.x < 0) pressKey(k.left);
    if (s.x > 0) pressKey(k.right);
    for (int b = 0; b < 4; ++b) {
        const bool down = (s.buttons[b] & 0x80) != 0;
        if (continueOffer) {
            if (down && !joyButtonLatch[joystick][b]) players[player].inputCode = InputCode::Continue;
        } else if (down) {
            pressKey(k.fire);
        }
        joyButtonLatch[joystick][b] = down ? 1 : 0;
    }
    const bool pauseDown = (s.buttons[kJoystickPauseButton] & 0x80) != 0;
    if (joyPauseIgnored[joystick]) {
        // The press that ended a pause must not start the next one: wait until it is let go.
        if (!pauseDown) joyPauseIgnored[joystick] = 0;
    } else if (pauseDown) {
        if (gamePlaying) {
            if (!joyPauseLatch) joyPausePressed = 1;
            pressKey(host::VK_ESCAPE);
            pressKey(host::VK_PAUSE);
        } else {
            pressKey(k.fire);
        }
    }
    joyPauseLatch = pauseDown ? 1 : 0;
    joyPauseHeld[joystick] = joyPauseLatch;
}

// Marks only the buttons that were down at their last poll. applyJoystickState clears each mark
// once it sees that button released.
void ignoreHeldJoyPauseButtons() {
    for (int j = 0; j < 2; ++j) {
        if (joyPauseHeld[j]) joyPauseIgnored[j] = 1;
    }
}

void pollJoysticks() {
    const std::int32_t present[2] = {joystick1Present, joystick2Present};
    const std::int32_t on[2] = {joystick1On, joystick2On};
    for (int j = 0; j < 2; ++j) {
        if (!present[j] || !on[j] || !selectInputDevice(j + 1)) continue;
        host::InputDevice& device = *inputDevices[j + 1];
        device.poll();
        host::JoyState state{};
        const host::DiResult r = device.getJoyState(state);
        if (r != host::DiResult::DI_OK) {
            // Acquiring again here gives the next poll a chance to read the device; this poll's
            // state is given up.
            if (r == host::DiResult::DIERR_INPUTLOST) device.acquire();
            return;  // a failed read ends this poll for both joysticks
        }
        applyJoystickState(j, state);
    }
}

void noteMouseButton(bool down) {
    mouseButtonDown = down ? 1 : 0;
    if (down) {
        mousePressed = 1;
        mousePressFrame = framesFlipped;
    }
}

void pumpMessage() {
    host::Message m;
    if (host::peekMessage(m, host::Peek::Remove)) {
        // A quit is caught before dispatch, since no window procedure would receive it. When no
        // message waits, the call returns at once.
        if (m.message == host::WM_QUIT) host::exitProcess(0);
        host::translateMessage(m);
        host::dispatchMessage(m);
    }
}

std::int32_t pollInput(int mode, std::int32_t) {
    commandCode = Command::None;
    players[0].inputCode = InputCode::None;
    players[1].inputCode = InputCode::None;
    inputSeen = 0;
    dispatchOne();

    keyStatePage = 0;
    host::getKeyboardState(keyState[keyStatePage]);
    if (joystick1On || joystick2On) {
        pollJoysticks();
        if (players[0].inputCode == InputCode::Continue || players[1].inputCode == InputCode::Continue) return 1;
    }

    bool mapKeys = mode != 0;
    if (isKeyDown(host::VK_ESCAPE) || isKeyDown(host::VK_PAUSE)) {
        if (skipPauseKey) {
            skipPauseKey = 0;
            mapKeys = true;
        } else {
            if (peerPresent) sendPeerWord("paused");
            PauseLoop();
            if (commandCode != Command::None) return 1;
        }
    }
    if (!mapKeys) {
        host::Message m;
        if (host::peekMessage(m, host::Peek::Remove)) {
            // Only another program posts a quit: end at once, as the platform's own default would.
            if (m.message == host::WM_QUIT) host::exitProcess(0);
            host::translateMessage(m);
            host::dispatchMessage(m);
        }
        return inputSeen;
    }

    commandCode = Command::None;
    players[0].inputCode = InputCode::None;
    players[1].inputCode = InputCode::None;
    if (options.keys[0].keySet != MOUSE_KEY_SET) {
        mapPlayerKeys(0);
        if (continueOffer && !peerPresent) {
            const bool enter = isKeyDown(host::VK_RETURN) != 0;
            if (enter && !enterLatch) {
                inputSeen = 1;
                players[0].inputCode = InputCode::Continue;
            }
            enterLatch = enter ? 1 : 0;
        }
    } else if (mouseFireDown()) {
        // The mouse player's left button is its fire key, in every loop that maps keys.
        inputSeen = 1;
        commandCode = Command::Fire;
        players[0].inputCode = InputCode::Fire;
    }
    if (options.keys[1].keySet != MOUSE_KEY_SET) mapPlayerKeys(1);
    return inputSeen;
}
