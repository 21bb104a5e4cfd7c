// Two games started by the lobby client on loopback: the host and a joiner with its own input script,
// each writing its trace into `dir` (host.trace, join.trace).
#pragma once
#include <unistd.h>

#include <string>

#include "support/run_program.h"

// `salt` keeps the ports of tests running at the same time apart; both games close at `runMs` of
// their virtual clocks.
inline ProgramRun runLobbyPair(const std::string& dir, const std::string& joinInput, int salt,
                               const std::string& runMs = "400000000") {
    writeTextFile(dir + "/join_input.txt", joinInput);
    const int port = 20000 + (getpid() * 17 + salt) % 30000;
    return runProgram("lobbyclient", {{"ZINDLE_RUN_MS", runMs}},
                      {"--port", std::to_string(port), "--timeout", "100", "--host-env", "ZINDLE_TRACE=" + dir + "/host.trace",
                       "--join-env", "ZINDLE_INPUT=" + dir + "/join_input.txt", "--join-env",
                       "ZINDLE_TRACE=" + dir + "/join.trace"},
                      120);
}
