// Input devices and the per-frame input poll.
#pragma once
#include <cstdint>

#include "host/dinput.h"
#include "platform/input_codes.h"

inline constexpr int MAX_INPUT_DEVICES = 10;

extern std::uint8_t keyState[4][256];
extern std::int32_t keyStatePage;
extern std::int16_t commandCode;
extern std::int32_t inputSeen;
extern std::int32_t skipPauseKey;
extern std::int32_t enterLatch;
extern std::int32_t joyButtonLatch[2][4];
extern std::int32_t joyPauseLatch;
extern std::int32_t joyPausePressed;
// Per joystick: its pause button ended a pause and is ignored until it has been seen up.
extern std::int32_t joyPauseIgnored[2];
extern std::int32_t joystick1Present;
extern std::int32_t joystick2Present;
extern int inputDeviceCount;
extern int currentInputDevice;

// Sets up the keyboard and joystick devices; 0 only when the keyboard cannot be set up.
int initDirectInput(std::uintptr_t instance, std::uintptr_t window);
void releaseInputDevices();
int acquireInputDevice();
int selectInputDevice(int index);
void addInputDevice(std::unique_ptr<host::InputDevice> device);
// One poll: dispatches one waiting window message, reads the keys and joysticks, enters the pause on
// ESC or PAUSE, and turns the keys into the players' input codes and `commandCode`. Returns `inputSeen`.
std::int32_t pollInput(int mode, std::int32_t wait = 0);
void pollJoysticks();
// What one joystick's state does to the key state and the input codes (joystick 0 serves player 1).
void applyJoystickState(int joystick, const host::JoyState& state);
// Marks the joysticks whose pause button is held now, so that press is ignored until let go.
void ignoreHeldJoyPauseButtons();
// 0x80 when the key is down in the current page of the key state, else 0.
std::int32_t isKeyDown(std::int32_t virtualKey);
// The left mouse button as the window procedure sees it (a press never during a pause). For player 1
// on the mouse it is the fire key: down from a press until the next frame is drawn, or for as long as
// the button stays down.
void noteMouseButton(bool down);
// Dispatches one waiting window message, if any.
void pumpMessage();
