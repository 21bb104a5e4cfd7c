// Two games started by the lobby client meet in a session on loopback and play in lockstep.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "e2e/lobby_run.h"
#include "support/run_program.h"

namespace {

// frame -> the two field digests of "net: frame <n> fields <a> <b>" lines of a trace file.
std::map<int, std::pair<std::string, std::string>> fieldDigests(const std::string& path, std::string* role) {
    std::map<int, std::pair<std::string, std::string>> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.find("log net: host") != std::string::npos) *role = "host";
        if (line.find("log net: joiner") != std::string::npos) *role = "joiner";
        const auto at = line.find("log net: frame ");
        if (at == std::string::npos) continue;
        std::istringstream s(line.substr(at + 15));
        int frame = 0;
        std::string word, a, b;
        s >> frame >> word >> a >> b;
        // Frame numbers start again every round; the first round is enough here.
        if (!out.count(frame)) out[frame] = {a, b};
    }
    return out;
}

}  // namespace

TEST(Lobby, TwoGamesMeetAndStepTheSameFields) {
    const std::string dir = makeTempDir();
    // The joiner shows no waiting screen, so its frame count is the same in every run; its close ends
    // the game on both machines ("Network disconnected" on the host).
    auto run = runLobbyPair(dir, "300 close\n", 3);
    EXPECT_EQ(run.exitCode, 0);
    std::string hostRole, joinRole;
    const auto host = fieldDigests(dir + "/host.trace", &hostRole);
    const auto join = fieldDigests(dir + "/join.trace", &joinRole);
    EXPECT_EQ(hostRole, "host");
    EXPECT_EQ(joinRole, "joiner");
    int common = 0;
    for (const auto& [frame, fields] : host) {
        auto it = join.find(frame);
        if (it == join.end()) continue;
        ++common;
        // Each machine shows its own player on the left: the host's left field is the joiner's right.
        EXPECT_EQ(fields.first, it->second.second) << "frame " << frame;
        EXPECT_EQ(fields.second, it->second.first) << "frame " << frame;
    }
    EXPECT_GE(common, 50);
    // The host tells its player that the other one left, in the edition's words.
    std::ifstream hostTrace(dir + "/host.trace");
    const std::string lost = std::string("box \"") + testedEdition().windowName + "\" \"" + testedEdition().networkLostText + "\"";
    bool told = false;
    for (std::string line; std::getline(hostTrace, line);) told = told || line.find(lost) != std::string::npos;
    EXPECT_TRUE(told) << lost;
}
