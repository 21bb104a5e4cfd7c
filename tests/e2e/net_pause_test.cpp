// A pause on one machine of a network game pauses the other; the end of one game reaches the other.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/lobby_run.h"
#include "support/run_program.h"

namespace {

// The pause and leave texts of a trace file, in order.
std::vector<std::string> pauseAndLeaveLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::string rest = line.substr(line.find(' ') + 1);
        if (rest == "log enter Pause Proc" || rest == "log after resAll at PauseLoop" || rest == "log player exit") {
            out.push_back(rest.substr(4));
        }
    }
    return out;
}

}  // namespace

TEST(NetPause, ThePeersPauseIsMirroredAndTheExitReachesThePeer) {
    const std::string dir = makeTempDir();
    // The joiner pauses with ESC in the first round and stays in the pause, so the host, which hears
    // "paused" at every step of it, surely mirrors it (a pause left at once may end before the host
    // looks). The host's run ends in its mirrored pause, and the joiner learns that the other player
    // left.
    auto run = runLobbyPair(dir, "200 key 27 down\n200 key 27 up\n", 11, "60000000");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(pauseAndLeaveLines(dir + "/host.trace"), std::vector<std::string>{"enter Pause Proc"});
    EXPECT_EQ(pauseAndLeaveLines(dir + "/join.trace"), (std::vector<std::string>{"enter Pause Proc", "player exit"}));
}
