// Stands in for DirectInput: the keyboard device, joysticks (axes, buttons), acquire and loss.
#pragma once
#include <cstdint>
#include <memory>

namespace host {

enum class DiResult : std::uint32_t {
    DI_OK = 0,
    DIERR_GENERIC = 0x80004005u,
};

class InputSystem {
public:
    virtual ~InputSystem() = default;
};

// Opens the input devices (fails with ZINDLE_FAULT=dinput-init).
DiResult createInputSystem(std::unique_ptr<InputSystem>& out);

}  // namespace host
