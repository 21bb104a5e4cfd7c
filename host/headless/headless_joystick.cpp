// Headless joysticks: every joystick the input script names is attached from the start; its `joy`
// events set raw axes (-32768..32767) and raw button numbers as they come due.
#include <algorithm>

#include "headless_backend.h"

namespace host::detail {

int HeadlessBackend::joystickCount() {
    if (!joysCounted_) {
        joysCounted_ = true;
        int count = 0;
        for (const auto& e : script_) {
            if (e.kind == ScriptEvent::Kind::JoyButton || e.kind == ScriptEvent::Kind::JoyAxis) {
                count = std::max(count, std::min(e.a, 15) + 1);
            }
        }
        joys_.resize(static_cast<std::size_t>(count));
    }
    return static_cast<int>(joys_.size());
}

bool HeadlessBackend::readJoystick(int index, std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) {
    if (index < 0 || index >= joystickCount()) return false;
    pumpEvents();
    for (const auto& e : joystickEvents_) {
        if (e.a < 0 || e.a >= static_cast<int>(joys_.size())) continue;
        JoyRaw& j = joys_[static_cast<std::size_t>(e.a)];
        if (e.kind == ScriptEvent::Kind::JoyAxis) {
            j.x = std::clamp(e.b, -32768, 32767);
            j.y = std::clamp(e.c, -32768, 32767);
        } else if (e.b >= 0 && e.b < 32) {
            const std::uint32_t bit = 1u << e.b;
            j.buttons = e.c ? (j.buttons | bit) : (j.buttons & ~bit);
        }
    }
    joystickEvents_.clear();
    const JoyRaw& j = joys_[static_cast<std::size_t>(index)];
    x = j.x;
    y = j.y;
    buttons = j.buttons;
    return true;
}

}  // namespace host::detail
