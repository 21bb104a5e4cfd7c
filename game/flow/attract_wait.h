// The wait of every attract scene: it polls until the step's deadline and reports at once when a poll
// brings fire, Game Start or Network, so the scene can free what it loaded and hand the command to
// the flow loop.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/clock.h"
#include "flow/flow.h"
#include "platform/input.h"
#include "platform/startup.h"

// The commands that end an attract scene: fire or start, Game Start, Network.
inline bool isAttractCommand(std::int16_t command) {
    return command == Command::Fire || command == Command::GameStart || command == Command::Network;
}

// Polls at least once and until the deadline; true as soon as a poll reports input while
// `commandCode` holds one of those commands (the rest of the wait is not waited out).
template <typename Poll>
bool waitOrCommand(std::uint32_t deadline, Poll&& poll) {
    do {
        if (poll() && isAttractCommand(commandCode)) return true;
    } while (!tickReached(getTick(), deadline));
    return false;
}

// The same with the game's own poll.
inline bool attractWait(std::uint32_t deadline) {
    return waitOrCommand(deadline, [] { return pollInput(1) != 0; });
}

// Progress texts for the trace: the scene's name when it starts and, once it has returned and freed
// what it loaded, which pictures are still loaded.
class AttractSceneTrace {
public:
    explicit AttractSceneTrace(const char* name) : name_(name) { log("flow: %s", 0); }
    ~AttractSceneTrace() { log("flow: %s out, pictures %08x", loadedPicturesDigest()); }
    AttractSceneTrace(const AttractSceneTrace&) = delete;
    AttractSceneTrace& operator=(const AttractSceneTrace&) = delete;

private:
    void log(const char* format, std::uint32_t digest) const {
        char text[96];
        std::snprintf(text, sizeof text, format, name_, digest);
        logTrace(text);
    }
    const char* name_;
};
