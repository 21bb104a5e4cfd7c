/*
 * Turns a SIGTERM or an expired run limit into a WM_CLOSE in the input queue. The signal handler
 * just sets a flag, and pumpCommonEvents(), called regularly, does the queueing.
 */
#include "common_events.h"

#include <atomic>
#include <csignal>

#include "backend.h"
#include "queue.h"
#include "settings.h"
#include "window_finder.h"

namespace host::detail {
void pumpVideo();  // mci_video.cpp
namespace {
std::atomic<bool> terminationRequested{false};
bool runLimitFired = false;
bool runLimitMoved = false;
std::int64_t movedRunLimit = -1;

// A signal handler may do very little, so it stores to an atomic and leaves the queue alone.
extern "C" void onTerminate(int) { terminationRequested.store(true); }
}  // namespace

void installTerminationHandler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
}

void pumpCommonEvents() {
    answerFinders();
    pumpCdAudio();
    pumpVideo();
    if (mainWindowHandle() == 0) return;
    // With no window the function has already returned, so a pending request is kept until one
    // exists.
    if (terminationRequested.exchange(false)) queueInput(WM_CLOSE, 0, 0);
    const auto limit = runLimitMoved ? movedRunLimit : settings().runMs;
    if (!runLimitFired && limit >= 0 && backend().peekMillis() >= static_cast<std::uint64_t>(limit)) {
        runLimitFired = true;
        queueInput(WM_CLOSE, 0, 0);
    }
}

void setRunLimit(std::int64_t ms) {
    runLimitMoved = true;
    movedRunLimit = ms;
}

}  // namespace host::detail
