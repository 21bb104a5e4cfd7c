// Stands in for the system's millisecond tick counter.
#pragma once
#include <cstdint>

namespace host {

// Milliseconds since the program started, as a 32-bit counter that wraps like GetTickCount.
std::uint32_t tickCount();
// The same clock, 64 bits wide.
std::uint64_t millis();
// Test hook: makes the 64-bit clock start at this many milliseconds (0 by default).
void setClockOrigin(std::uint64_t startMillis);

}  // namespace host
