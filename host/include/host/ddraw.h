// Stands in for DirectDraw: the display, primary and back buffer, off-screen surfaces, blit and flip.
#pragma once
#include <cstdint>
#include <memory>

namespace host {

enum class DdResult : std::uint32_t {
    DD_OK = 0,
    DDERR_GENERIC = 0x80004005u,
};

class DirectDraw {
public:
    virtual ~DirectDraw() = default;
};

// Opens the display (fails with ZINDLE_FAULT=ddraw-init).
DdResult createDirectDraw(std::unique_ptr<DirectDraw>& out);

}  // namespace host
