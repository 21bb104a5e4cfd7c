// Events every backend delivers alike: SIGTERM and ZINDLE_RUN_MS arrive as the window's close message.
#pragma once

namespace host::detail {

// Installs the SIGTERM handler (once).
void installTerminationHandler();
// Queues WM_CLOSE for a pending SIGTERM, or once the clock has reached ZINDLE_RUN_MS.
void pumpCommonEvents();

}  // namespace host::detail
