// SDL joysticks with their raw axes and button numbers, opened once when the game first asks.
#include "sdl_backend.h"

namespace host::detail {

int SdlBackend::joystickCount() {
    if (!joysticksUp_) {
        // Set before the attempt, so a failed start is not retried and later calls count the empty
        // list.
        joysticksUp_ = true;
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_Joystick* j = SDL_JoystickOpen(i)) joysticks_.push_back(j);
        }
    }
    return static_cast<int>(joysticks_.size());
}

bool SdlBackend::readJoystick(int index, std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) {
    // The count opens the devices on first use, so a read needs no earlier call to joystickCount.
    if (index < 0 || index >= joystickCount()) return false;
    SDL_Joystick* j = joysticks_[static_cast<std::size_t>(index)];
    if (!SDL_JoystickGetAttached(j)) return false;
    // The axis and button getters return the state stored by the last update, so this comes first.
    SDL_JoystickUpdate();
    x = SDL_JoystickGetAxis(j, 0);
    y = SDL_JoystickGetAxis(j, 1);
    buttons = 0;
    const int n = SDL_JoystickNumButtons(j);
    // The mask has 32 bits, so higher buttons are dropped; button 5 sets 1u << 5, or 32.
    for (int b = 0; b < n && b < 32; ++b) {
        if (SDL_JoystickGetButton(j, b)) buttons |= 1u << b;
    }
    return true;
}

bool SdlBackend::windowActive() {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace host::detail
