#include "host/ddraw.h"

#include "settings.h"

namespace host {

DdResult createDirectDraw(std::unique_ptr<DirectDraw>& out) {
    if (detail::faultActive("ddraw-init")) return DdResult::DDERR_GENERIC;
    out = std::make_unique<DirectDraw>();
    return DdResult::DD_OK;
}

}  // namespace host
