/*
 * Provides keyboard and joystick devices on top of the backend. A caller creates the input system,
 * then a device from it, and must acquire a joystick while the window is active before its state
 * can be read. Losing the window or a failed read drops the acquisition, and the caller has to
 * acquire again. Raw axis values pass through the range and dead zone set for their axis.
 */
#include "host/dinput.h"

#include <algorithm>

#include "backend.h"
#include "settings.h"

namespace host {
namespace {

class KeyboardDevice : public InputDevice {
public:
    DiResult acquire() override {
        // A device can be acquired only while the window is in front.
        if (!detail::backend().windowActive()) return DiResult::DIERR_GENERIC;
        acquired_ = true;
        return DiResult::DI_OK;
    }
    DiResult unacquire() override {
        acquired_ = false;
        return DiResult::DI_OK;
    }
    DiResult poll() override { return DiResult::DI_OK; }
    DiResult getJoyState(JoyState&) override { return DiResult::DIERR_INVALIDPARAM; }
    DiResult setAxisRange(JoyAxis, std::int32_t, std::int32_t) override { return DiResult::DIERR_INVALIDPARAM; }
    DiResult setDeadZone(JoyAxis, std::uint32_t) override { return DiResult::DIERR_INVALIDPARAM; }

private:
    bool acquired_ = false;
};

struct AxisSetting {
    std::int32_t min = 0, max = 65535;
    std::uint32_t deadZone = 0;  // hundredths of a per cent

    // Raw -32768..32767 into min..max; inside the dead zone the centre.
    std::int32_t scale(std::int32_t raw) const {
        raw = std::clamp(raw, -32768, 32767);
        const std::int64_t centre = (static_cast<std::int64_t>(min) + max) / 2;
        const std::int64_t magnitude = raw < 0 ? -static_cast<std::int64_t>(raw) : raw;
        // A dead zone of 1000 is 10 per cent: a raw 3276 still gives the centre, while 3277 is
        // already scaled.
        if (magnitude * 10000 < static_cast<std::int64_t>(deadZone) * 32768) return static_cast<std::int32_t>(centre);
        const std::int64_t span = static_cast<std::int64_t>(max) - min;
        // The ends map exactly, -32768 to min and 32767 to max. For a range of -1000..1000, raw 0
        // gives -1000 + 32768 * 2000 / 65535 = 0. The product needs 64 bits.
        return static_cast<std::int32_t>(min + (static_cast<std::int64_t>(raw) + 32768) * span / 65535);
    }
};

class JoystickDevice : public InputDevice {
public:
    explicit JoystickDevice(int index) : index_(index) {}

    DiResult acquire() override {
        if (!detail::backend().windowActive()) return DiResult::DIERR_GENERIC;
        acquired_ = true;
        lost_ = false;
        return DiResult::DI_OK;
    }
    DiResult unacquire() override {
        acquired_ = false;
        lost_ = false;
        return DiResult::DI_OK;
    }
    DiResult poll() override { return acquired_ ? DiResult::DI_OK : DiResult::DIERR_NOTACQUIRED; }

    DiResult getJoyState(JoyState& out) override {
        if (acquired_ && !detail::backend().windowActive()) {
            // The window went to the background: the device was taken away from us.
            acquired_ = false;
            lost_ = true;
        }
        // The loss is reported once; later reads return DIERR_NOTACQUIRED until acquire()
        // succeeds.
        if (lost_) {
            lost_ = false;
            return DiResult::DIERR_INPUTLOST;
        }
        if (!acquired_) return DiResult::DIERR_NOTACQUIRED;
        std::int32_t x = 0, y = 0;
        std::uint32_t buttons = 0;
        // A failed read reports the loss at once, so lost_ stays clear and the next call does not
        // repeat it.
        if (!detail::backend().readJoystick(index_, x, y, buttons)) {
            acquired_ = false;
            return DiResult::DIERR_INPUTLOST;
        }
        out = JoyState{};
        out.x = x_.scale(x);
        out.y = y_.scale(y);
        for (std::uint32_t& p : out.pov) p = 0xFFFFFFFFu;  // centred
        // Bit b of the mask becomes button b, with 0x80 for pressed as in DirectInput.
        for (int b = 0; b < 32; ++b) out.buttons[b] = (buttons >> b) & 1 ? 0x80 : 0;
        return DiResult::DI_OK;
    }

    DiResult setAxisRange(JoyAxis axis, std::int32_t min, std::int32_t max) override {
        // An empty or reversed range is refused and the old one stays, so the span in scale() is
        // positive.
        if (min >= max) return DiResult::DIERR_INVALIDPARAM;
        AxisSetting& a = axis == JoyAxis::X ? x_ : y_;
        a.min = min;
        a.max = max;
        return DiResult::DI_OK;
    }
    DiResult setDeadZone(JoyAxis axis, std::uint32_t value) override {
        // 10000 stands for the full 100 per cent.
        if (value > 10000) return DiResult::DIERR_INVALIDPARAM;
        (axis == JoyAxis::X ? x_ : y_).deadZone = value;
        return DiResult::DI_OK;
    }

private:
    int index_;
    bool acquired_ = false;
    bool lost_ = false;
    AxisSetting x_, y_;
};

class System : public InputSystem {
public:
    DiResult createKeyboard(std::unique_ptr<InputDevice>& out) override {
        out = std::make_unique<KeyboardDevice>();
        return DiResult::DI_OK;
    }
    int joystickCount() override { return detail::backend().joystickCount(); }
    DiResult createJoystick(int index, std::unique_ptr<InputDevice>& out) override {
        // The index is checked only here; a joystick that fails afterwards shows up as lost input
        // in getJoyState().
        if (index < 0 || index >= joystickCount()) return DiResult::DIERR_NOTFOUND;
        out = std::make_unique<JoystickDevice>(index);
        return DiResult::DI_OK;
    }
};

}  // namespace

DiResult createInputSystem(std::uint32_t, std::unique_ptr<InputSystem>& out) {
    // An active "dinput-init" fault makes creation fail and leaves out untouched.
    if (detail::faultActive("dinput-init")) return DiResult::DIERR_GENERIC;
    out = std::make_unique<System>();
    return DiResult::DI_OK;
}

}  // namespace host
