// A pause on one machine of a network game pauses the other, and leaving it lets both play on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/lobby_run.h"
#include "support/run_program.h"

namespace {

// The "log" texts of a trace file, in order, and how many "net: frame" lines follow the last pause.
struct NetTrace {
    std::vector<std::string> pauseLines;
    int framesAfterPause = 0;
};

NetTrace readNetTrace(const std::string& path) {
    NetTrace out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::string rest = line.substr(line.find(' ') + 1);
        if (rest == "log enter Pause Proc" || rest == "log after resAll at PauseLoop") {
            out.pauseLines.push_back(rest.substr(4));
            out.framesAfterPause = 0;
        } else if (rest.rfind("log net: frame ", 0) == 0) {
            ++out.framesAfterPause;
        }
    }
    return out;
}

}  // namespace

TEST(NetPause, ThePeersPauseIsMirroredAndEndsWithIt) {
    const std::string dir = makeTempDir();
    // The joiner pauses with ESC in the first round and leaves the pause at once from its menu.
    auto run = runLobbyPair(dir, "200 key 27 down\n200 key 27 up\n200 menu 40002\n300 close\n", 11);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> onePause{"enter Pause Proc", "after resAll at PauseLoop"};
    const NetTrace host = readNetTrace(dir + "/host.trace");
    const NetTrace join = readNetTrace(dir + "/join.trace");
    EXPECT_EQ(join.pauseLines, onePause);
    // The host heard "paused" and "exitpse" and played on with the joiner after the pause.
    EXPECT_EQ(host.pauseLines, onePause);
    EXPECT_GE(host.framesAfterPause, 50);
    EXPECT_GE(join.framesAfterPause, 50);
}
