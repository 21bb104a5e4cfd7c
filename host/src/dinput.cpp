#include "host/dinput.h"

#include "settings.h"

namespace host {

DiResult createInputSystem(std::unique_ptr<InputSystem>& out) {
    if (detail::faultActive("dinput-init")) return DiResult::DIERR_GENERIC;
    out = std::make_unique<InputSystem>();
    return DiResult::DI_OK;
}

}  // namespace host
