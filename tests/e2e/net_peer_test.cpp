// The game built with the sanitizers against netpeer, a second machine that sends one kind of bad
// message beside its play, as host and as joiner: no sanitizer report, memory bounded, and the game
// plays on or ends network play the orderly way within seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <tuple>

#include "support/run_program.h"

namespace {

struct PeerCase {
    const char* mode;
    bool cutOff;  // the game ends network play with "Other player exit the session"
};

constexpr PeerCase kCases[] = {
    {"honest", false},   {"negative-table", false}, {"third-player", false}, {"short", true},
    {"long", true},      {"bad-codes", true},       {"past-frames", true},   {"far-future", true},
    {"flood", true},     {"oversized", true},
};

void PrintTo(const PeerCase& c, std::ostream* out) { *out << c.mode; }

std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

class HostilePeer : public ::testing::TestWithParam<std::tuple<bool, PeerCase>> {};

TEST_P(HostilePeer, TheGamePlaysOnOrEndsNetworkPlayInOrder) {
    const auto [peerHosts, c] = GetParam();
    const std::string dir = makeTempDir();
    const int port = 20000 + (getpid() * 31 + static_cast<int>(std::hash<std::string>{}(c.mode) % 9973) + (peerHosts ? 5 : 0)) % 30000;
    const std::string address = "127.0.0.1:" + std::to_string(port);
    // Played on, the game leaves at a frame well into the session (the peer sees it go); cut off, it
    // is in the attract by then. As host it first shows its waiting screen for as many frames as the
    // peer takes to arrive.
    writeTextFile(dir + "/input.txt", peerHosts ? "700 close\n" : "5000 close\n");
    ProgramRun peer;
    std::thread peerSide([&] {
        peer = runProgram("netpeer", {},
                          {"--role", peerHosts ? "host" : "join", "--address", address, "--mode", c.mode, "--seconds", "60",
                           "--report", dir + "/report.txt"},
                          90);
    });
    const auto game = runProgram("zindra_asan",
                                 {{"ZINDLE_LOBBY", peerHosts ? "join" : "create"},
                                  {"ZINDLE_LOBBY_ADDRESS", address},
                                  {"ZINDLE_INPUT", dir + "/input.txt"},
                                  {"ASAN_OPTIONS", "detect_leaks=0:exitcode=86"},
                                  {"UBSAN_OPTIONS", "halt_on_error=1:exitcode=86"}},
                                 {"lobby"}, 90);
    peerSide.join();
    const std::string report = readLine(dir + "/report.txt");
    EXPECT_EQ(game.exitCode, 0) << "a sanitizer report ends the game with 86";
    EXPECT_EQ(peer.exitCode, 0) << report;
    EXPECT_NE(report.find("the game left"), std::string::npos) << report;
    EXPECT_LT(game.peakRssKb, 400 * 1024);
    const bool left = game.hasLine("box \"Zindle2X\" \"Other player exit the session\"");
    EXPECT_EQ(left, c.cutOff) << report;
    int frames = 0;
    for (const auto& l : game.linesOf("log")) frames += l.starts_with("log net: round ");
    if (c.cutOff) {
        EXPECT_LT(game.seconds, 20);
        EXPECT_LT(frames, 100);
    } else {
        EXPECT_GE(frames, 300) << "the game plays on";
    }
    if (std::string(c.mode) == "third-player") {
        EXPECT_NE(report.find("third refused"), std::string::npos) << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, HostilePeer, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param) ? "PeerHosts_" : "PeerJoins_") +
                                                std::get<1>(info.param).mode;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });
