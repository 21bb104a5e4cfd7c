// Stands in for DirectInput: the keyboard device, joysticks (axes, buttons), acquire and loss.
#pragma once
#include <cstdint>
#include <memory>

namespace host {

enum class DiResult : std::uint32_t {
    DI_OK = 0,
    DIERR_NOTACQUIRED = 0x8007000Cu,
    DIERR_NOTINITIALIZED = 0x80070015u,
    DIERR_INPUTLOST = 0x8007001Eu,
    DIERR_INVALIDPARAM = 0x80070057u,
    DIERR_GENERIC = 0x80004005u,
    DIERR_NOTFOUND = 0x80070002u,
};

// A joystick's state as DIJOYSTATE holds it: axes in the range set on the device, POV hats, and
// 32 buttons counted from 0 with bit 0x80 set while pressed.
struct JoyState {
    std::int32_t x, y, z;
    std::int32_t rx, ry, rz;
    std::int32_t slider[2];
    std::uint32_t pov[4];
    std::uint8_t buttons[32];
};
static_assert(sizeof(JoyState) == 80);

enum class JoyAxis : std::uint32_t { X = 0, Y = 4 };  // by their offsets in JoyState

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Fails while the program's window is not the active one.
    virtual DiResult acquire() = 0;
    virtual DiResult unacquire() = 0;
    virtual DiResult poll() = 0;
    // Joysticks only. The first read after the window lost the device reports DIERR_INPUTLOST, later
    // ones DIERR_NOTACQUIRED until it is acquired again.
    virtual DiResult getJoyState(JoyState& out) = 0;
    // The range an axis reports (both ends included) and its dead zone in hundredths of a per cent
    // of the range (5000 = half), inside which the axis reads as centred.
    virtual DiResult setAxisRange(JoyAxis axis, std::int32_t min, std::int32_t max) = 0;
    virtual DiResult setDeadZone(JoyAxis axis, std::uint32_t hundredthsOfPercent) = 0;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual DiResult createKeyboard(std::unique_ptr<InputDevice>& out) = 0;
    // The joysticks attached now, in the order they were found.
    virtual int joystickCount() = 0;
    virtual DiResult createJoystick(int index, std::unique_ptr<InputDevice>& out) = 0;
};

// Opens the input system of a version (0x0300, 0x0500); fails with ZINDLE_FAULT=dinput-init.
DiResult createInputSystem(std::uint32_t version, std::unique_ptr<InputSystem>& out);

}  // namespace host
