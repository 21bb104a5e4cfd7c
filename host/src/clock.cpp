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

void sleepUntil(std::uint32_t tickCountMs) {
    constexpr std::int32_t kLongestSleepMs = 1000;  // a moment further off is a caller's mistake
    auto& b = detail::backend();
    const std::uint64_t now = b.peekMillis();
    const auto ahead = static_cast<std::int32_t>(tickCountMs - static_cast<std::uint32_t>(origin + now));
    if (ahead > 0 && ahead <= kLongestSleepMs) b.sleepUntil(now + static_cast<std::uint64_t>(ahead));
}

void setClockOrigin(std::uint64_t startMillis) { origin = startMillis; }

}  // namespace host
