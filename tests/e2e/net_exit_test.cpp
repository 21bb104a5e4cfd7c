// Every way out of network play, seen from both machines: Return to Demonstration in a match on
// either one, a peer that goes silent, a peer that pauses for good, and what must not end a game: a
// long About box during a pause, and a stray table from the peer's play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"

namespace {

int portFor(int salt) { return 20000 + (getpid() * 13 + salt * 7907) % 30000; }

std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The index of the first trace line at or after `from` whose text (after the time stamp) starts
// with `text`; -1 when there is none.
int lineIndex(const std::vector<std::string>& trace, const std::string& text, int from = 0) {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(trace.size()); ++i) {
        const auto space = trace[i].find(' ');
        if (space != std::string::npos && trace[i].compare(space + 1, text.size(), text) == 0) return i;
    }
    return -1;
}

std::string box(const std::string& text) { return std::string("box \"") + testedEdition().windowName + "\" \"" + text + "\""; }

const std::string kLeftText = "Other player exit the session";

// Waits (at most `seconds`) until the trace file of a running program holds `text`, and after it
// `then` when given.
bool traceShows(const std::string& path, const std::string& text, const std::string& then = {}, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(path);
        std::vector<std::string> trace;
        for (std::string line; std::getline(in, line);) trace.push_back(line);
        const int at = lineIndex(trace, text);
        if (at >= 0 && (then.empty() || lineIndex(trace, then, at + 1) >= 0)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The game in a lobby session on `address`, running alongside the test.
RunningProgram startGame(bool host, const std::string& address, const std::string& inputPath) {
    return startProgramAt(binDir() + "/zindra",
                          {{"ZINDLE_LOBBY", host ? "create" : "join"}, {"ZINDLE_LOBBY_ADDRESS", address},
                           {"ZINDLE_INPUT", inputPath}},
                          {"lobby"});
}

// Where a live run stood when it was 60 frames into its first round: its last presented frame and
// its clock.
struct InMatch {
    int frame = -1;
    std::int64_t ms = 0;
};

// Runs a live game until it is 60 frames into its first round (its frames count its waiting screen
// too, so what it is to do is told then); then `script(at)` gives the lines to send and the run's
// new limit. False when the run ended first.
template <typename Script>
bool runIntoMatch(LiveRun& live, std::int64_t limitMs, Script script) {
    InMatch at;
    bool inMatch = false;
    std::vector<std::string> lines;
    while (!inMatch && live.toNextStop(lines)) {
        for (const auto& l : lines) {
            const auto space = l.find(' ');
            at.ms = std::stoll(l.substr(0, space));
            if (l.compare(space + 1, 6, "frame ") == 0) at.frame = std::stoi(l.substr(space + 7));
            inMatch = inMatch || l.find("log net: round 1 frame 60 ") != std::string::npos;
        }
        lines.clear();
        if (inMatch) {
            const auto [text, newLimit] = script(at);
            live.send(text);
            limitMs = newLimit;
        }
        live.resume(limitMs);
    }
    return inMatch;
}

}  // namespace

// Esc, then File > Return to Demonstration in the middle of a match: this machine closes the session
// and is back in the attract cycle; the other one says "Network disconnected" and ends in order.
class ReturnToDemonstration : public ::testing::TestWithParam<bool> {};

TEST_P(ReturnToDemonstration, LeavesTheMatchAndThePeerEndsInOrder) {
    const bool hostLeaves = GetParam();
    const std::string dir = makeTempDir();
    const std::string address = "127.0.0.1:" + std::to_string(portFor(hostLeaves ? 1 : 2));
    writeTextFile(dir + "/other.txt", "");
    auto other = startGame(!hostLeaves, address, dir + "/other.txt");
    // A joiner looks for the host on its virtual clock: the session must be there first.
    if (!hostLeaves) ASSERT_TRUE(traceShows(other.tracePath, "log lobby finish"));
    constexpr std::int64_t kLimitMs = 4000000000;
    LiveRun leaver(binDir() + "/zindra", {{"ZINDLE_LOBBY", hostLeaves ? "create" : "join"}, {"ZINDLE_LOBBY_ADDRESS", address}},
                   "", kLimitMs, 120, {"lobby"});
    ASSERT_TRUE(runIntoMatch(leaver, kLimitMs, [&](const InMatch& at) {
        const std::string f = std::to_string(at.frame + 1);
        return std::pair(f + " key 27 down\n" + f + " key 27 up\n" + f + " menu 40004\n" + std::to_string(at.frame + 1500) +
                             " close\n",
                         kLimitMs);
    }));
    const ProgramRun left = leaver.finish(kLimitMs);
    const ProgramRun peer = waitForProgram(other, 60);

    EXPECT_EQ(left.exitCode, 0);
    const int closed = lineIndex(left.trace, "log net: session closed");
    ASSERT_GE(closed, 0);
    EXPECT_GE(lineIndex(left.trace, "log flow: top", closed), 0) << "back in the attract cycle";
    int framesAfterMenu = 0;
    for (int i = lineIndex(left.trace, "menu attach"); i >= 0 && i < closed; ++i)
        framesAfterMenu += left.trace[i].find(" log net: round ") != std::string::npos;
    EXPECT_EQ(framesAfterMenu, 0) << "the match plays no frame after the command";
    EXPECT_FALSE(left.hasLine(box(testedEdition().networkLostText)));

    EXPECT_EQ(peer.exitCode, 0);
    EXPECT_TRUE(peer.hasLine(box(testedEdition().networkLostText)));
    EXPECT_TRUE(peer.hasLine("log player exit"));
}

INSTANTIATE_TEST_SUITE_P(EitherMachine, ReturnToDemonstration, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HostLeaves" : "JoinerLeaves"; });

// netpeer plays, then stays in the session and sends nothing: the game's wait for its key ends as
// if the peer had left, and the attract cycle follows.
class SilentPeer : public ::testing::TestWithParam<bool> {};

TEST_P(SilentPeer, CountsAsAPeerThatLeft) {
    const bool peerHosts = GetParam();
    const std::string dir = makeTempDir();
    const std::string address = "127.0.0.1:" + std::to_string(portFor(peerHosts ? 3 : 4));
    writeTextFile(dir + "/input.txt", "");
    ProgramRun peer;
    std::thread peerSide([&] {
        peer = runProgram("netpeer", {},
                          {"--role", peerHosts ? "host" : "join", "--address", address, "--mode", "silent", "--seconds",
                           "80", "--report", dir + "/report.txt"},
                          90);
    });
    auto game = startGame(!peerHosts, address, dir + "/input.txt");
    const bool back = traceShows(game.tracePath, box(kLeftText), "log flow: top", 80);
    const ProgramRun run = stopProgram(game);
    peerSide.join();
    EXPECT_TRUE(back) << "the box, then the attract cycle";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hasLine("log peer silent"));
    EXPECT_GE(lineIndex(run.trace, "log net: round 1 frame 100 "), 0) << "the game played first";
    EXPECT_NE(readLine(dir + "/report.txt").find("the game left"), std::string::npos) << readLine(dir + "/report.txt");
}

INSTANTIATE_TEST_SUITE_P(EitherRole, SilentPeer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PeerHosts" : "PeerJoins"; });

// netpeer pauses for good, saying "paused" every 80 ms: the game mirrors the pause, never takes the
// peer for gone, and SIGTERM still ends it the orderly way.
TEST(PausingPeer, IsNotSilentAndTheGameStillEndsOnSigterm) {
    const std::string dir = makeTempDir();
    const std::string address = "127.0.0.1:" + std::to_string(portFor(5));
    writeTextFile(dir + "/input.txt", "");
    ProgramRun peer;
    std::thread peerSide([&] {
        peer = runProgram("netpeer", {},
                          {"--role", "join", "--address", address, "--mode", "pausing", "--seconds", "60", "--report",
                           dir + "/report.txt"},
                          90);
    });
    auto game = startGame(true, address, dir + "/input.txt");
    const bool paused = traceShows(game.tracePath, "log enter Pause Proc");
    // Longer than a silence on both clocks.
    std::this_thread::sleep_for(std::chrono::seconds(7));
    const ProgramRun run = stopProgram(game);
    peerSide.join();
    EXPECT_TRUE(paused);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.hasLine(box(kLeftText)));
    EXPECT_FALSE(run.hasLine("log peer silent"));
    EXPECT_NE(readLine(dir + "/report.txt").find("the game left"), std::string::npos) << readLine(dir + "/report.txt");
}

// The joiner pauses in a match and reads the About box for a long time (a dialog takes what input
// comes meanwhile, so its pause then lasts until its run ends): the host keeps waiting in its
// mirrored pause until the joiner leaves.
TEST(AboutBoxInAPause, KeepsThePeerWaiting) {
    const std::string dir = makeTempDir();
    const std::string address = "127.0.0.1:" + std::to_string(portFor(6));
    writeTextFile(dir + "/host.txt", "");
    auto host = startGame(true, address, dir + "/host.txt");
    // The joiner looks for the host on its virtual clock: the session must be there first.
    ASSERT_TRUE(traceShows(host.tracePath, "log lobby finish"));
    // Once in the match the joiner pauses, opens About, reads it for 22 hours of its clock (several
    // seconds of the wall's, longer than a silence on both) and presses OK; its run ends 100 s later.
    constexpr std::int64_t kLimitMs = 4000000000;
    LiveRun join(binDir() + "/zindra", {{"ZINDLE_LOBBY", "join"}, {"ZINDLE_LOBBY_ADDRESS", address}}, "", kLimitMs, 120,
                 {"lobby"});
    std::int64_t endMs = kLimitMs;
    ASSERT_TRUE(runIntoMatch(join, kLimitMs, [&](const InMatch& at) {
        const std::string f = std::to_string(at.frame + 1);
        endMs = at.ms + 80100000;
        return std::pair(f + " key 27 down\n" + f + " key 27 up\n" + f + " menu 40031\n" + f + " dialog wait 80000000\n" + f +
                             " dialog 1\n",
                         endMs);
    }));
    const ProgramRun joinRun = join.finish(endMs);
    const ProgramRun hostRun = waitForProgram(host, 60);
    EXPECT_EQ(joinRun.exitCode, 0);
    EXPECT_TRUE(joinRun.hasLine("dialog 106") || joinRun.hasLine("dialog 113"));
    EXPECT_FALSE(joinRun.hasLine(box(kLeftText)));
    EXPECT_GE(lineIndex(hostRun.trace, "log enter Pause Proc"), 0);
    EXPECT_FALSE(hostRun.hasLine(box(kLeftText)));
    EXPECT_FALSE(hostRun.hasLine("log peer silent"));
    EXPECT_TRUE(hostRun.hasLine(box(testedEdition().networkLostText))) << "still in the match when the joiner left";
}

// netpeer hosts and sends a valid table of its own beside every key of its play: rounds end and the
// next ones start as before.
TEST(StrayTable, ChangesNothing) {
    const std::string dir = makeTempDir();
    const std::string address = "127.0.0.1:" + std::to_string(portFor(7));
    writeTextFile(dir + "/input.txt", "");
    ProgramRun peer;
    std::thread peerSide([&] {
        peer = runProgram("netpeer", {},
                          {"--role", "host", "--address", address, "--mode", "stray-table", "--seconds", "60",
                           "--report", dir + "/report.txt"},
                          90);
    });
    auto game = startGame(false, address, dir + "/input.txt");
    const bool third = traceShows(game.tracePath, "log net: round 3 frame 1 ", {}, 60);
    const ProgramRun run = stopProgram(game);
    peerSide.join();
    EXPECT_TRUE(third) << "rounds 2 and 3 started";
    EXPECT_FALSE(run.hasLine("log bad message from peer"));
    EXPECT_FALSE(run.hasLine(box(kLeftText)));
    EXPECT_NE(readLine(dir + "/report.txt").find("the game left"), std::string::npos) << readLine(dir + "/report.txt");
}
