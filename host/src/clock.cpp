/*
 * Reads the backend's millisecond clock shifted by a settable origin; each millis() call reports
 * itself to the backend first.
 */
#include "host/clock.h"

#include "backend.h"

namespace host {
namespace {
std::uint64_t origin = 0;
}

std::uint64_t millis() {
    auto& b = detail::backend();
    b.onClockRead();
    return origin + b.millis();
}

std::uint32_t tickCount() { return static_cast<std::uint32_t>(millis()); }

void setClockOrigin(std::uint64_t startMillis) { origin = startMillis; }

}  // namespace host
