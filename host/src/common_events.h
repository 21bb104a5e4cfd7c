// Events every backend delivers alike: SIGTERM and ZINDLE_RUN_MS arrive as the window's close message.
#pragma once
#include <cstdint>

namespace host::detail {

// Installs the SIGTERM handler (once).
void installTerminationHandler();
// Queues WM_CLOSE for a pending SIGTERM, or once the clock has reached ZINDLE_RUN_MS.
void pumpCommonEvents();
// Moves the ZINDLE_RUN_MS limit (a headless driver's "end" line); -1 removes it.
void setRunLimit(std::int64_t ms);

}  // namespace host::detail
