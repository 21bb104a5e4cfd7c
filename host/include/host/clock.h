// Stands in for the system's millisecond tick counter.
#pragma once
#include <cstdint>

namespace host {

// Milliseconds since the program started, as a 32-bit counter that wraps like GetTickCount.
std::uint32_t tickCount();
// The same clock, 64 bits wide.
std::uint64_t millis();
// Gives the processor back until the 32-bit counter reaches tickCountMs or an event comes (input,
// a message from another thread), for a loop that waits for that moment. Returns at once when it
// has come, and where time is virtual (headless); reads the clock only as the program never sees.
void sleepUntil(std::uint32_t tickCountMs);
// Test hook: makes the 64-bit clock start at this many milliseconds (0 by default).
void setClockOrigin(std::uint64_t startMillis);

}  // namespace host
