// Two games started by the lobby client meet in a session on loopback and play in lockstep.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/lobby_run.h"
#include "support/run_program.h"

namespace {

struct NetTrace {
    std::string role;
    // (round, frame) -> the two players' lockstep digests of "net: round <r> frame <f> fields <a> <b>".
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> digests;
    std::map<std::string, int> counts;  // how often each "log ..." text of interest appears
};

NetTrace readNetTrace(const std::string& path) {
    static const char* const kCounted[] = {"Conti Game", "Conti from other ", "enter Pause Proc",
                                           "net: end handshake done", "net: session closed", "lobby 1", "lobby 2",
                                           "bad message from peer"};
    NetTrace t;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.find("log net: host") != std::string::npos) t.role = "host";
        if (line.find("log net: joiner") != std::string::npos) t.role = "joiner";
        for (const char* text : kCounted)
            if (line.size() > std::string(text).size() && line.ends_with(std::string("log ") + text)) ++t.counts[text];
        const auto at = line.find("log net: round ");
        if (at == std::string::npos) continue;
        std::istringstream s(line.substr(at + 15));
        int round = 0, frame = 0;
        std::string word1, word2, a, b;
        s >> round >> word1 >> frame >> word2 >> a >> b;
        t.digests[{round, frame}] = {a, b};
    }
    return t;
}

// Each machine shows its own player on the left: the host's player 0 is the joiner's player 1.
int count(const NetTrace& t, const std::string& text) {
    auto it = t.counts.find(text);
    return it == t.counts.end() ? 0 : it->second;
}

int expectSameFields(const NetTrace& host, const NetTrace& join) {
    int common = 0;
    for (const auto& [key, fields] : host.digests) {
        auto it = join.digests.find(key);
        if (it == join.digests.end()) continue;
        ++common;
        EXPECT_EQ(fields.first, it->second.second) << "round " << key.first << " frame " << key.second;
        EXPECT_EQ(fields.second, it->second.first) << "round " << key.first << " frame " << key.second;
        if (fields.first != it->second.second || fields.second != it->second.first) break;
    }
    return common;
}

int freshPort(int salt) { return 20000 + (getpid() * 17 + salt * 7919) % 30000; }

std::string keyPress(int frame, int vk, int frames) {
    return std::to_string(frame) + " key " + std::to_string(vk) + " down\n" + std::to_string(frame + frames) + " key " +
           std::to_string(vk) + " up\n";
}

// Random play on the keyboard up to `lastFrame`: turns, fire, and the second key set's keys, which
// must change nothing in network play. Keyboard fire also takes a continue when one is offered.
std::string keyboardPlay(std::mt19937& random, int lastFrame) {
    std::string s;
    for (int f = 2; f < lastFrame; f += 3 + static_cast<int>(random() % 4)) {
        switch (random() % 5) {
        case 0: s += keyPress(f, 37, 1 + static_cast<int>(random() % 4)); break;
        case 1: s += keyPress(f, 39, 1 + static_cast<int>(random() % 4)); break;
        case 2: s += keyPress(f, 96 + static_cast<int>(random() % 4), 2); break;  // numpad: player 2
        default: s += keyPress(f, 32, 1); break;
        }
    }
    return s;
}

// Random play on joystick 0: the stick turns, the button fires; during a continue count-down the
// button is the count-down's skip, which network play ignores, so this player never continues.
std::string joystickPlay(std::mt19937& random, int lastFrame) {
    std::string s;
    for (int f = 2; f < lastFrame; f += 3 + static_cast<int>(random() % 4)) {
        const std::string at = std::to_string(f) + " joy 0 ";
        const std::string after = std::to_string(f + 1 + static_cast<int>(random() % 3)) + " joy 0 ";
        if (random() % 3 == 0) {
            s += at + (random() % 2 ? "axis -30000 0\n" : "axis 30000 0\n") + after + "axis 0 0\n";
        } else {
            s += at + "button 0 down\n" + after + "button 0 up\n";
        }
        if (random() % 7 == 0) s += keyPress(f, 97 + static_cast<int>(random() % 3), 2);
    }
    return s;
}

// A pause started on this machine and ended from its menu in the same frame.
std::string pauseAt(int frame) {
    const std::string f = std::to_string(frame);
    return f + " key 27 down\n" + f + " key 27 up\n" + f + " menu 40002\n";
}

// A home prepared as ./play does, with joystick 1 switched on when asked.
std::string preparedHome(bool joystick) {
    const std::string home = makeTempDir();
    EXPECT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    if (joystick) {
        std::ifstream in(home + "/registry.reg");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string off = "\"OPT_JOY1\"=dword:00000000";
        const auto at = text.find(off);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) text.replace(at, off.size(), "\"OPT_JOY1\"=dword:00000001");
        writeTextFile(home + "/registry.reg", text);
    }
    return home;
}

struct GamePair {
    int exitCode;
    NetTrace host, join;
};

// Two games started by the lobby client on `port`, each with its trace in `dir` and its own settings.
GamePair playPair(const std::string& dir, int port, std::vector<std::string> hostEnv, std::vector<std::string> joinEnv,
                  const std::map<std::string, std::string>& env = {}) {
    hostEnv.push_back("ZINDLE_TRACE=" + dir + "/host.trace");
    joinEnv.push_back("ZINDLE_TRACE=" + dir + "/join.trace");
    std::vector<std::string> args{"--port", std::to_string(port), "--timeout", "200"};
    for (const auto& e : hostEnv) args.insert(args.end(), {"--host-env", e});
    for (const auto& e : joinEnv) args.insert(args.end(), {"--join-env", e});
    const auto run = runProgram("lobbyclient", env, args, 220);
    return {run.exitCode, readNetTrace(dir + "/host.trace"), readNetTrace(dir + "/join.trace")};
}

}  // namespace

TEST(Lobby, TwoGamesMeetAndStepTheSameFields) {
    const std::string dir = makeTempDir();
    // The joiner shows no waiting screen, so its frame count is the same in every run; its close ends
    // the game on both machines ("Network disconnected" on the host).
    auto run = runLobbyPair(dir, "300 close\n", 3);
    EXPECT_EQ(run.exitCode, 0);
    const auto host = readNetTrace(dir + "/host.trace");
    const auto join = readNetTrace(dir + "/join.trace");
    EXPECT_EQ(host.role, "host");
    EXPECT_EQ(join.role, "joiner");
    EXPECT_GE(expectSameFields(host, join), 50);
    // The lobby traces the connection's flags: create session (2), join session (1).
    EXPECT_EQ(count(host, "lobby 2"), 1);
    EXPECT_EQ(count(join, "lobby 1"), 1);
    // The host tells its player that the other one left, in the edition's words.
    std::ifstream hostTrace(dir + "/host.trace");
    const std::string lost = std::string("box \"") + testedEdition().windowName + "\" \"" + testedEdition().networkLostText + "\"";
    bool told = false;
    for (std::string line; std::getline(hostTrace, line);) told = told || line.find(lost) != std::string::npos;
    EXPECT_TRUE(told) << lost;
}

// A whole session with random input on both machines: matches, a continue taken by the joiner's player,
// a pause from each side, game over and the end handshake; every frame's lockstep state is the same
// on both machines.
class NetSession : public ::testing::TestWithParam<unsigned> {};

TEST_P(NetSession, BothMachinesKeepTheSameStateToTheEnd) {
    const unsigned seed = GetParam();
    std::mt19937 random(seed);
    const std::string dir = makeTempDir();
    // The joiner plays (and continues) on the keyboard until its frame 2500, then leaves its keys
    // alone, so the host, who plays on the joystick, loses the match in play and its count-down runs
    // out. The joiner's frames count from the session's start; the host's also count its waiting
    // screen, which lasts as long as the joiner takes to arrive (thousands of frames of its virtual
    // clock while the joiner starts), so its script reaches much further.
    constexpr int kJoinerPlays = 2500, kJoinerCloses = 9000, kHostPlays = 40000, kHostCloses = 40000;
    writeTextFile(dir + "/join_input.txt", keyboardPlay(random, kJoinerPlays) + pauseAt(450 + static_cast<int>(random() % 200)) +
                                               std::to_string(kJoinerCloses) + " close\n");
    writeTextFile(dir + "/host_input.txt", joystickPlay(random, kHostPlays) + pauseAt(1500 + static_cast<int>(random() % 300)) +
                                               std::to_string(kHostCloses) + " close\n");
    const auto [exitCode, host, join] =
        playPair(dir, freshPort(static_cast<int>(seed) + 2),
                 {"ZINDLE_HOME=" + preparedHome(true), "ZINDLE_INPUT=" + dir + "/host_input.txt"},
                 {"ZINDLE_HOME=" + preparedHome(false), "ZINDLE_INPUT=" + dir + "/join_input.txt"});
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(host.role, "host");
    ASSERT_EQ(join.role, "joiner");
    EXPECT_GE(expectSameFields(host, join), 1000);
    EXPECT_EQ(host.digests.rbegin()->first.first, join.digests.rbegin()->first.first) << "both play the same rounds";
    // The joiner's player took the continues; both machines started the same matches.
    EXPECT_GE(count(join, "Conti Game") + count(join, "Conti from other "), 1);
    EXPECT_EQ(count(host, "Conti Game") + count(host, "Conti from other "),
              count(join, "Conti Game") + count(join, "Conti from other "));
    EXPECT_GE(count(host, "enter Pause Proc"), 1);
    EXPECT_GE(count(join, "enter Pause Proc"), 1);
    for (const auto* t : {&host, &join}) {
        EXPECT_EQ(count(*t, "net: end handshake done"), 1) << t->role;
        EXPECT_EQ(count(*t, "net: session closed"), 1) << t->role;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NetSession, ::testing::Values(1u, 2u, 3u));

// Dialog 104 refreshes itself: a session that netpeer creates two seconds after the list opened
// shows in it and is joined, without opening the list again.
TEST(SessionList, ShowsASessionCreatedAfterItOpened) {
    const std::string dir = makeTempDir();
    const std::string address = "127.0.0.1:" + std::to_string(freshPort(9));
    writeTextFile(dir + "/input.txt", "0 dialog 1\n0 dialog wait 150000\n0 dialog 1000 late room\n0 dialog 3\n300 close\n");
    ProgramRun peer;
    std::thread peerSide([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        peer = runProgram("netpeer", {}, {"--role", "host", "--address", address, "--session", "late room", "--seconds", "60"}, 90);
    });
    // Started with "lobby" but not by a lobby: the game asks through its dialogs.
    const auto game = runProgram("zindra", {{"ZINDLE_HOME", preparedHome(false)}, {"ZINDLE_DPLAY_ADDRESS", address},
                                            {"ZINDLE_INPUT", dir + "/input.txt"}},
                                 {"lobby"}, 90);
    peerSide.join();
    EXPECT_EQ(game.exitCode, 0);
    EXPECT_EQ(peer.exitCode, 0);
    EXPECT_EQ(game.linesOf("dialog 104").size(), 1u);
    EXPECT_TRUE(game.hasLine("log net: joiner"));
}

// ---- Two machines that find each other through the dialogs ----

namespace {

// Two network namespaces joined by a virtual Ethernet link, each with its loopback: two machines on
// one small network. Made only where this process may (root, or the right capabilities).
struct TwoMachines {
    TwoMachines() {
        const std::string id = std::to_string(getpid() % 100000);
        names = {"zndl" + id + "a", "zndl" + id + "b"};
        if (!run("ip netns add " + names[0])) return;
        made = run("ip netns add " + names[1]) &&
               run("ip link add zv" + id + "a netns " + names[0] + " type veth peer name zv" + id + "b netns " + names[1]);
        for (int i = 0; made && i < 2; ++i) {
            const std::string dev = "zv" + id + (i ? "b" : "a");
            made = run("ip -n " + names[i] + " addr add 10.213.0." + std::to_string(i + 1) + "/24 broadcast + dev " + dev) &&
                   run("ip -n " + names[i] + " link set " + dev + " up") && run("ip -n " + names[i] + " link set lo up");
        }
    }
    ~TwoMachines() {
        for (const auto& n : names) run("ip netns del " + n);
    }
    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
    std::vector<std::string> names;
    bool made = false;
};

std::string ipTool() {
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (access(p, X_OK) == 0) return p;
    return "ip";
}

// Waits until the trace shows a frame after the line that ends with `after`.
bool waitForFrameAfter(const std::string& path, const std::string& after, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(path);
        bool seen = false;
        for (std::string line; std::getline(in, line);) {
            if (seen && line.find(" frame ") != std::string::npos) return true;
            seen = seen || line.ends_with(after);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The host creates a session through dialogs 103-105, and once it waits, the joiner's session list
// shows it and Join takes it; `machine` names each game's network namespace (empty: this machine).
// Both answer the connection's address prompt by leaving it as it stands.
void meetThroughTheDialogs(const std::vector<std::string>& machine, const std::map<std::string, std::string>& env) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/host.txt", "0 dialog 1\n0 dialog 1\n0 dialog 1001 far room\n0 dialog 1\n");
    writeTextFile(dir + "/join.txt", "0 dialog 1\n0 dialog wait 4000\n0 dialog 1000 far room\n0 dialog 3\n300 close\n");
    auto start = [&](const std::string& ns, const std::string& role) {
        auto vars = env;
        vars["ZINDLE_HOME"] = preparedHome(false);
        vars["ZINDLE_INPUT"] = dir + "/" + role + ".txt";
        vars["ZINDLE_TRACE"] = dir + "/" + role + ".trace";
        vars["ZINDLE_RUN_MS"] = "400000000";
        if (ns.empty()) return startProgramAt(binDir() + "/zindra", vars, {"lobby"});
        return startProgramAt(ipTool(), vars, {"netns", "exec", ns, binDir() + "/zindra", "lobby"});
    };
    RunningProgram host = start(machine[0], "host");
    // The host's session exists once the game draws after its name was given.
    const bool waiting = waitForFrameAfter(dir + "/host.trace", " dialog 105", 60);
    RunningProgram join = start(machine[1], "join");
    const ProgramRun joinRun = waitForProgram(join, 90);
    const ProgramRun hostRun = waitForProgram(host, 30);
    ASSERT_TRUE(waiting) << "the host's session was not created";
    EXPECT_EQ(joinRun.exitCode, 0);
    EXPECT_EQ(hostRun.exitCode, 0);
    const auto hostTrace = readNetTrace(dir + "/host.trace");
    const auto joinTrace = readNetTrace(dir + "/join.trace");
    EXPECT_EQ(hostTrace.role, "host");
    ASSERT_EQ(joinTrace.role, "joiner") << "the joiner's list did not show the session";
    EXPECT_GE(expectSameFields(hostTrace, joinTrace), 50);
    // Each asked for the address in the connection's own prompt (the platform's dialog 0x7001) as
    // its session list opened.
    for (const char* role : {"host", "join"}) {
        std::ifstream in(dir + "/" + role + ".trace");
        std::string previous;
        bool listThenPrompt = false;
        for (std::string line; std::getline(in, line); previous = line)
            listThenPrompt = listThenPrompt || (previous.ends_with(" dialog 104") && line.ends_with(" dialog 28673"));
        EXPECT_TRUE(listThenPrompt) << role;
    }
}

}  // namespace

// Two machines, no address given on either: the joiner finds the host by searching the network.
TEST(TwoMachines, MeetThroughTheDialogsBySearchingTheNetwork) {
    TwoMachines machines;
    if (!machines.made)
        GTEST_SKIP() << "cannot make network namespaces here (needs root or CAP_NET_ADMIN/CAP_SYS_ADMIN and the ip "
                        "tool); the loopback search test still runs";
    meetThroughTheDialogs(machines.names, {});
}

// The same search on this machine alone, on a port of the test's own (":PORT": no host, search).
TEST(TwoMachines, MeetOnThisMachineBySearchingOnAPort) {
    const std::string address = ":" + std::to_string(freshPort(11));
    meetThroughTheDialogs({"", ""}, {{"ZINDLE_DPLAY_ADDRESS", address}});
}

// The lobby path between two machines: lobbyclient --create on one, --join with its address on
// the other.
TEST(TwoMachines, MeetThroughTheLobbyClientOnEach) {
    TwoMachines machines;
    if (!machines.made) GTEST_SKIP() << "cannot make network namespaces here (needs root or CAP_SYS_ADMIN and the ip tool)";
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/join.txt", "300 close\n");
    auto lobby = [&](int machine, std::vector<std::string> args, const std::string& role) {
        const std::string side = machine == 0 ? "--host-env" : "--join-env";
        args.insert(args.begin(), {"netns", "exec", machines.names[machine], binDir() + "/lobbyclient"});
        for (const std::string& e : {"ZINDLE_HOME=" + preparedHome(false), "ZINDLE_TRACE=" + dir + "/" + role + ".trace",
                                     "ZINDLE_INPUT=" + dir + "/" + role + ".txt"})
            args.insert(args.end(), {side, e});
        args.insert(args.end(), {"--timeout", "100"});
        return startProgramAt(ipTool(), {{"ZINDLE_RUN_MS", "400000000"}}, args);
    };
    writeTextFile(dir + "/host.txt", "");
    RunningProgram host = lobby(0, {"--create"}, "host");
    RunningProgram join = lobby(1, {"--join", "10.213.0.1"}, "join");
    EXPECT_EQ(waitForProgram(join, 120).exitCode, 0);
    EXPECT_EQ(waitForProgram(host, 30).exitCode, 0);
    const auto hostTrace = readNetTrace(dir + "/host.trace");
    const auto joinTrace = readNetTrace(dir + "/join.trace");
    EXPECT_EQ(count(hostTrace, "lobby 2"), 1);
    EXPECT_EQ(count(joinTrace, "lobby 1"), 1);
    EXPECT_GE(expectSameFields(hostTrace, joinTrace), 50);
}
