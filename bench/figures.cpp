#include "figures.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Env = std::map<std::string, std::string>;
using Clock = std::chrono::steady_clock;

const std::string kBin = ZINDLE_BIN_DIR;

// ---- processes ----

// Our environment without the game's own variables, with `vars` on top.
std::vector<std::string> environmentWith(const Env& vars) {
    // A map keeps one entry for each name, so a value in `vars` replaces the inherited one instead
    // of standing beside it.
    Env all;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos && kv.compare(0, 7, "ZINDLE_") != 0) all[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : vars) all[k] = v;
    std::vector<std::string> out;
    for (const auto& [k, v] : all) out.push_back(k + "=" + v);
    return out;
}

// Returns the child's pid, or -1 when it could not be started. The first argument must be a path,
// since posix_spawn does not search PATH. A `stdoutFd` of 0 or more becomes the child's standard
// output.
pid_t spawn(const std::vector<std::string>& args, const Env& vars, int stdoutFd = -1) {
    std::vector<std::string> envStrings = environmentWith(vars), argStrings = args;
    std::vector<char*> envp, argv;
    // The pointers lead into the two string vectors, which must stay unchanged until posix_spawn
    // returns.
    for (auto& s : envStrings) envp.push_back(s.data());
    for (auto& s : argStrings) argv.push_back(s.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    // Standard input is /dev/null, so a child that reads it gets end of file and cannot wait on
    // the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for the program; its processor time (user and system) in seconds, negative when it failed.
double waitCpuSeconds(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) return -1;
    // 1 s + 500000 us of user time and 0 s + 250000 us of system time give 1.75.
    const double cpu = use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    // A program that was killed or returned a nonzero status counts as failed, however much time
    // it used.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? cpu : -1;
}

// Asks with SIGTERM, looks every 10 ms for about 3 seconds, then kills. Either way the child is
// reaped. The guard at the top matters: kill with -1, which spawn returns on failure, would signal
// every process we may signal.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Processor time a running process has used so far, in seconds (all its threads).
double cpuSoFar(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last ')'. Two characters further on, field 3 begins.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    // Fields 14 and 15 are user and system time in clock ticks: 200 + 50 ticks at 100 a second
    // make 2.5 s.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return double(utime + stime) / sysconf(_SC_CLK_TCK);
}

// A scratch directory removed with all its contents at the end of the scope. When none can be
// made, /tmp itself is used, and the destructor must then leave it alone.
struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/zindle-bench-XXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
    }
    ~TempDir() {
        std::error_code ignored;
        if (path != "/tmp") std::filesystem::remove_all(path, ignored);
    }
};

// Time this thread spent on the processor; waiting and other processes' turns do not count.
double cpuSecondsOfThread() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// ---- the raw floor: the pixel work of a heavy frame, written plainly ----

double rawFloorMs() {
    // Returns the milliseconds of processor time for one frame, averaged over many.
    constexpr int W = 320, H = 240;
    constexpr std::uint16_t kKey = 0xF81F;
    std::vector<std::uint16_t> keep(W * H), work(W * H), display(4 * W * H), bubble(16 * 16);
    for (int i = 0; i < W * H; ++i) keep[i] = static_cast<std::uint16_t>(i * 7);
    // A disc on a keyed ground: the corner (0, 0) has distance 64 + 64 = 128 and gets the key, the
    // centre has 0 and gets a colour. The colours reach at most 15 * 97 + 15 = 1470, so none
    // equals the key.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bubble[y * 16 + x] = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 56 ? static_cast<std::uint16_t>(x * 97 + y) : kKey;
    const auto frame = [&] {
        std::memcpy(work.data(), keep.data(), keep.size() * 2);  // the keep restore
        for (int i = 0; i < 600; ++i) {                           // 600 keyed 16x16 pictures, clipped
            const int px = (i * 37) % W - 8, py = (i * 53) % H - 8;
            // The clipping is in the loop bounds: a picture at px = -8 draws only columns 0 to 7,
            // read from its own columns 8 to 15.
            for (int y = std::max(0, py); y < std::min(H, py + 16); ++y)
                for (int x = std::max(0, px); x < std::min(W, px + 16); ++x) {
                    const std::uint16_t p = bubble[(y - py) * 16 + x - px];
                    if (p != kKey) work[y * W + x] = p;
                }
        }
        for (int y = 0; y < H; ++y) {                             // the double stretch to 640x480
            // Source row y lands on rows 2y and 2y + 1 of a 640-pixel picture: y = 1 starts at
            // pixel 1280, which is row 2. The row is doubled sideways once, then copied whole to
            // the row below.
            std::uint16_t* out = &display[2 * y * 2 * W];
            for (int x = 0; x < W; ++x) out[2 * x] = out[2 * x + 1] = work[y * W + x];
            std::memcpy(out + 2 * W, out, 2 * W * 2);
        }
    };
    // One frame outside the measurement, so that first touches of the memory are not timed.
    frame();
    const double start = cpuSecondsOfThread();
    int frames = 0;
    // Runs for at least half a second of processor time and at least 100 frames, whichever takes
    // longer.
    while (cpuSecondsOfThread() - start < 0.5 || frames < 100) {
        frame();
        ++frames;
        // Tells the compiler that the display memory is read here; otherwise it could drop the
        // work of a frame nobody looks at.
        asm volatile("" : : "r"(display.data()) : "memory");
    }
    return (cpuSecondsOfThread() - start) * 1000 / frames;
}

// ---- headless scenes of the real game ----

struct GameRun {
    // Stays negative when the run failed.
    double cpu = -1;
    std::vector<std::int64_t> frameMs;                          // the stamp of every frame
    std::vector<std::tuple<std::int64_t, int, std::string>> flow;  // stamp, frames before, text
};

// One headless run of the game to `runMs` of its clock, from a fresh home, at 640x480.
GameRun runGame(const std::string& script, std::int64_t runMs, bool traced) {
    TempDir dir;
    std::ofstream(dir.path + "/input.txt") << script;
    Env env{{"ZINDLE_HOST", "headless"}, {"ZINDLE_HOME", dir.path + "/home"},
            {"ZINDLE_INPUT", dir.path + "/input.txt"}, {"ZINDLE_RUN_MS", std::to_string(runMs)}};
    // Only probe runs write a trace. Timed runs go without, so writing it is not part of the
    // figure, and their frame and flow lists stay empty.
    if (traced) env["ZINDLE_TRACE"] = dir.path + "/trace.txt";
    GameRun run;
    // Blocks until the game has exited, so the trace read below is complete.
    run.cpu = waitCpuSeconds(spawn({kBin + "/zindra"}, env));
    std::ifstream in(dir.path + "/trace.txt");
    for (std::string line; std::getline(in, line);) {
        // A line is a stamp, a kind and the rest: "1200 log flow: title" gives 1200, "log" and the
        // text "title". The frames counted so far go with it, because the input script is timed in
        // frames.
        std::istringstream l(line);
        std::int64_t ms = 0;
        std::string kind;
        l >> ms >> kind;
        if (kind == "frame") run.frameMs.push_back(ms);
        if (kind == "log" && line.find(" log flow: ") != std::string::npos)
            run.flow.emplace_back(ms, static_cast<int>(run.frameMs.size()), line.substr(line.find("flow: ") + 6));
    }
    return run;
}

// Answers the screens of the flow with keys, a screen at a time, as a player would.
class ScriptedRun {
public:
    // Adds key taps (frame offset from the screen's start, virtual key) once `screen` has begun.
    bool answer(const std::string& screen, const std::vector<std::pair<int, int>>& taps) {
        // Replays everything scripted so far from the start, with two more minutes of game clock
        // for the screen to appear. This relies on the same script leading to the same frames in
        // each run.
        const GameRun probe = runGame(script_, lastMs_ + 120000, true);
        for (const auto& [ms, frames, text] : probe.flow) {
            // Screens before the last answered one are passed over, and `screen` need only be the
            // beginning of the text.
            if (ms < lastMs_ || text.compare(0, screen.size(), screen) != 0) continue;
            std::ostringstream s;
            // With 200 frames before the screen, the tap {4, 32} becomes "204 key 32 down" and
            // "205 key 32 up".
            for (const auto& [offset, vk] : taps) s << frames + offset << " key " << vk << " down\n" << frames + offset + 1 << " key " << vk << " up\n";
            script_ += s.str();
            // One past this stamp, so the next answer cannot match the same line again.
            lastMs_ = ms + 1;
            return true;
        }
        return false;
    }
    // Processor time per presented frame from the start of `from` for spanMs of the game's clock (or
    // to the start of `to`), as the difference of two runs that end there.
    double frameMs(const std::string& from, const std::string& to, std::int64_t spanMs) const {
        // A traced probe finds the two stamps and counts the frames between them; untraced runs
        // that end at each stamp then supply the processor time.
        const GameRun probe = runGame(script_, lastMs_ + 200000, true);
        std::int64_t t0 = -1, t1 = -1;
        for (const auto& [ms, frames, text] : probe.flow) {
            if (ms < lastMs_) continue;
            // Only the first match sets t0. The else keeps one line from being both start and end,
            // which matters for "title" and "title out", where one is a prefix of the other.
            if (t0 < 0 && text.compare(0, from.size(), from) == 0) t0 = ms;
            else if (t0 >= 0 && t1 < 0 && !to.empty() && text.compare(0, to.size(), to) == 0) t1 = ms;
        }
        if (t0 < 0) return NAN;
        // Also reached when `to` was asked for but not seen. A span of 0 then leaves no frames,
        // and the result is NAN.
        if (t1 < 0) t1 = t0 + spanMs;
        const auto framesTo = [&](std::int64_t t) {
            return std::count_if(probe.frameMs.begin(), probe.frameMs.end(), [t](std::int64_t ms) { return ms <= t; });
        };
        const long frames = framesTo(t1) - framesTo(t0);
        double c0 = INFINITY, c1 = INFINITY;
        // The difference removes start-up and all that precedes t0. With 0.40 s to t0, 1.00 s to
        // t1 and 750 frames between, a frame costs 0.8 ms.
        for (int i = 0; i < 3; ++i) {  // the least of three: the machine is shared
            const double a = runGame(script_, t0, false).cpu, b = runGame(script_, t1, false).cpu;
            if (a < 0 || b < 0) return NAN;
            c0 = std::min(c0, a);
            c1 = std::min(c1, b);
        }
        return frames > 0 ? (c1 - c0) * 1000 / frames : NAN;
    }

private:
    // The key script grows with each answered screen; lastMs_ is the stamp from which the next
    // screen is looked for.
    std::string script_;
    std::int64_t lastMs_ = 0;
};

constexpr int VK_SPACE = 32, VK_UP = 38, VK_RIGHT = 39;

// ---- the SDL figures, under the X display we have or an Xvfb of our own ----

struct Display {
    // Stays -1 when the user's own display is used, and stop then does nothing.
    pid_t xvfb = -1;
    std::string name;
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name = d;
            return;
        }
        // Tries numbers 77 to 98, skipping those with a socket or lock file. The server counts as
        // ready when its socket appears, for which it gets about 5 seconds. The name stays empty
        // if no server came up.
        for (int n = 77; n < 99 && name.empty(); ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            xvfb = spawn({"/usr/bin/Xvfb", ":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
            for (int i = 0; i < 500 && xvfb > 0 && !std::filesystem::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (std::filesystem::exists(socket)) name = ":" + std::to_string(n);
        }
    }
    ~Display() { stop(xvfb); }
};

// A home with the registry entries an installer makes, so the programs start without boxes.
Env sdlEnv(const Display& display, const std::string& home) {
    // The setup program must have finished before a program starts on this home; the time it took
    // is not used.
    Env env{{"DISPLAY", display.name}, {"ZINDLE_HOME", home}, {"ZINDLE_WINDOWED", "1"}};
    waitCpuSeconds(spawn({kBin + "/zindle-setup"}, env));
    return env;
}

// Seconds from the start of a program to its first picture (the first "frame" line of its trace).
double secondsToFirstPicture(const std::vector<std::string>& args, Env env, const std::string& traceFile) {
    std::filesystem::remove(traceFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (env.count("ZINDLE_TRACE")) env["ZINDLE_TRACE"] = traceFile;
    const auto start = Clock::now();
    const pid_t pid = spawn(args, env);
    double seconds = NAN;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        std::ifstream in(traceFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find(" frame ") != std::string::npos || text.rfind("frame ", 0) == 0) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop(pid);
    return seconds;
}

void row(const char* figure, double value, const char* unit, const char* reference, double refValue, double goal) {
    // A value of 1.2 against a reference of 1.0 gives 1.20, which meets a goal of 1.25. NAN must
    // be tested first, since comparing it with the goal is false and would print as a missed goal.
    const double ratio = value / refValue;
    std::printf("%-44s %9.3f %-5s %-36s %9.3f %-5s %6.2f  <= %.2f  %s\n", figure, value, unit, reference, refValue, unit,
                ratio, goal, std::isnan(ratio) ? "n/a" : ratio <= goal ? "met" : "NOT MET");
    std::fflush(stdout);
}

}  // namespace

std::string captureOutput(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = spawn(args, {}, fds[1]);
    // Our copy of the write end must be closed, or the read below would never see the end of the
    // output.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // Reads to the end before waiting: a child with more output than the pipe holds would block,
    // and waiting first would then hang both.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return out;
}

void printFigures() {
    std::printf("\n%-44s %15s %-36s %15s %6s  %-7s\n", "figure", "value", "reference", "value", "ratio", "goal");
    std::fflush(stdout);
    const double floorMs = rawFloorMs();
    const char* floorName = "raw floor (keep, 600 keyed, 2x stretch)";

    ScriptedRun attract;
    row("CPU per frame, headless attract cycle", attract.frameMs("title", "", 60000), "ms", floorName, floorMs, 0.5);
    row("CPU per frame, headless title", attract.frameMs("title", "title out", 0), "ms", floorName, floorMs, 1.25);
    ScriptedRun vsCpu;
    if (vsCpu.answer("top", {{4, VK_SPACE}}) && vsCpu.answer("select play", {{5, VK_SPACE}}) &&
        vsCpu.answer("select course", {{2, VK_UP}, {5, VK_SPACE}}))
        row("CPU per frame, headless VS CPU", vsCpu.frameMs("vs cpu map", "", 20000), "ms", floorName, floorMs, 1.25);
    ScriptedRun twoPlayers;
    if (twoPlayers.answer("top", {{4, VK_SPACE}}) && twoPlayers.answer("select play", {{2, VK_RIGHT}, {5, VK_SPACE}}) &&
        twoPlayers.answer("select course", {{5, VK_SPACE}}))
        row("CPU per frame, headless two-player VS", twoPlayers.frameMs("vs map", "", 20000), "ms", floorName, floorMs, 1.25);

    Display display;
    if (display.name.empty()) {
        std::printf("no X display and no Xvfb: the SDL figures are left out\n");
        return;
    }
    TempDir dir;
    const std::vector<std::string> minimal{"/proc/self/exe", "--minimal-sdl-loop"};
    const char* loopName = "minimal SDL loop (80 ms, WaitEvent)";
    // Every program a player leaves running runs at once beside the minimal loop, so the machine's
    // load is the same for each; each figure is its share over a stretch of wall time against the
    // loop's share over the same stretch.
    Env gameEnv = sdlEnv(display, dir.path + "/game"), frontEnv = sdlEnv(display, dir.path + "/front");
    Env pauseEnv = sdlEnv(display, dir.path + "/pause"), waitEnv = sdlEnv(display, dir.path + "/wait");
    Env matchEnv = sdlEnv(display, dir.path + "/match");
    gameEnv["ZINDLE_TRACE"] = dir.path + "/game.trace";
    pauseEnv["ZINDLE_TRACE"] = dir.path + "/pause.trace";
    const int port = 20000 + getpid() % 20000;
    const std::string waitAddress = "127.0.0.1:" + std::to_string(port), matchAddress = "127.0.0.1:" + std::to_string(port + 1);
    for (auto* env : {&waitEnv, &matchEnv}) (*env)["ZINDLE_LOBBY"] = "create";
    waitEnv["ZINDLE_LOBBY_ADDRESS"] = waitAddress;
    waitEnv["ZINDLE_TRACE"] = dir.path + "/wait.trace";
    matchEnv["ZINDLE_LOBBY_ADDRESS"] = matchAddress;
    matchEnv["ZINDLE_TRACE"] = dir.path + "/match.trace";
    const Env minimalEnv{{"DISPLAY", display.name}};
    const auto t0 = Clock::now();
    const pid_t game = spawn({kBin + "/zindra"}, gameEnv), front = spawn({kBin + "/frontend"}, frontEnv),
                paused = spawn({kBin + "/zindra"}, pauseEnv), waiting = spawn({kBin + "/zindra", "lobby"}, waitEnv),
                match = spawn({kBin + "/zindra", "lobby"}, matchEnv), loop = spawn(minimal, minimalEnv);
    const auto at = [&](double seconds) { std::this_thread::sleep_until(t0 + std::chrono::duration<double>(seconds)); };
    at(1);
    // The second machine of the match, playing the protocol with random input.
    const pid_t peer = spawn({kBin + "/netpeer", "--role", "join", "--address", matchAddress, "--seconds", "60"}, {});
    // The player presses Esc once the title screen shows: the game pauses, and stays so.
    const auto traceHas = [&](const std::string& name, const std::string& text) {
        std::ifstream in(dir.path + "/" + name);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find(text) != std::string::npos;
    };
    for (int i = 0; i < 400 && !traceHas("pause.trace", "log flow: title"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int tries = 0; tries < 3 && !traceHas("pause.trace", "enter Pause Proc"); ++tries) {
        waitCpuSeconds(spawn({"/usr/bin/xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", std::to_string(paused), "",
                              "windowfocus", "--sync", "key", "Escape"},
                             minimalEnv));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The share of each program over [from, to] seconds of the run, sampled as the run goes.
    struct Stretch {
        const char* figure;
        pid_t pid;
        double from, to, goal;
        double cpu0 = 0, cpu1 = 0, loop0 = 0, loop1 = 0;
    };
    std::vector<Stretch> stretches{
        {"real-time game under SDL, title and play", game, 6, 42, 1.0},
        {"front end idle on its menu", front, 6, 42, 0.5},
        {"paused game (Esc on the title)", paused, 6, 16, 0.5},
        {"network host waiting for its peer", waiting, 5, 15, 1.0},
        {"network match in progress (host)", match, 5, 13, 1.0},
    };
    std::vector<std::pair<double, std::function<void()>>> samples;
    for (auto& st : stretches) {
        samples.emplace_back(st.from, [&st, loop] { st.cpu0 = cpuSoFar(st.pid), st.loop0 = cpuSoFar(loop); });
        samples.emplace_back(st.to, [&st, loop] { st.cpu1 = cpuSoFar(st.pid), st.loop1 = cpuSoFar(loop); });
    }
    std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [when, take] : samples) {
        at(when);
        take();
    }
    for (pid_t pid : {game, front, paused, waiting, match, loop, peer}) stop(pid);
    // Each stretch counts only when the program was in the state it is named after all along.
    const auto roundAt = [&](double seconds) {  // the match's first round was still being played then
        std::ifstream in(dir.path + "/match.trace");
        std::int64_t first = -1, last = -1;
        for (std::string line; std::getline(in, line);) {
            if (line.find(" log net: round 1 frame ") == std::string::npos) continue;
            const std::int64_t ms = std::atoll(line.c_str());
            if (first < 0) first = ms;
            last = ms;
        }
        return first >= 0 && last >= seconds * 1000;
    };
    const bool valid[] = {traceHas("game.trace", "log flow: puzzle demo"), true,
                          traceHas("pause.trace", "enter Pause Proc") && !traceHas("pause.trace", "after resAll"),
                          !traceHas("wait.trace", "log net: round"), roundAt(stretches[4].to)};
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& st = stretches[i];
        const double wall = st.to - st.from;
        const double share = valid[i] ? 100 * (st.cpu1 - st.cpu0) / wall : NAN;
        row(st.figure, share, "%", loopName, 100 * (st.loop1 - st.loop0) / wall, st.goal);
    }

    // Start-up: the game and the minimal program in turns, each to the first picture it has shown,
    // each started on a display that has had a moment to clear away the program before; the median
    // of the pairs' ratios. One start varies by a tenth with the machine's load, so the pairs are many.
    Env traced = gameEnv;
    traced.erase("ZINDLE_LOBBY");
    traced["ZINDLE_TRACE"] = "";
    std::vector<double> ratios, gameTimes, loopTimes;
    std::vector<std::string> loopArgs = minimal;
    loopArgs.push_back(dir.path + "/loop.trace");
    secondsToFirstPicture({kBin + "/zindra"}, traced, dir.path + "/first.trace");  // warm-up, not counted
    for (int i = 0; i < 21; ++i) {
        const bool gameFirst = i % 2 == 0;
        double g = NAN, l = NAN;
        if (!gameFirst) l = secondsToFirstPicture(loopArgs, minimalEnv, dir.path + "/loop.trace");
        g = secondsToFirstPicture({kBin + "/zindra"}, traced, dir.path + "/first.trace");
        if (gameFirst) l = secondsToFirstPicture(loopArgs, minimalEnv, dir.path + "/loop.trace");
        if (std::isnan(g) || std::isnan(l)) continue;
        gameTimes.push_back(g);
        loopTimes.push_back(l);
        ratios.push_back(g / l);
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return double(NAN);
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double ratio = median(ratios);
    std::printf("%-44s %9.3f %-5s %-36s %9.3f %-5s %6.2f  <= %.2f  %s\n", "exec to first picture, SDL (median of pairs)",
                median(gameTimes), "s", "minimal SDL program", median(loopTimes), "s", ratio, 1.1,
                std::isnan(ratio) ? "n/a" : ratio <= 1.1 ? "met" : "NOT MET");
    std::fflush(stdout);
}

int minimalSdlLoop(const char* traceFile) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    // Falls back to the software renderer when no renderer with vertical sync can be had.
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    // One test covers window, renderer and texture, as each is null when the one before it is.
    if (!texture) return 1;
    std::vector<std::uint16_t> pixels(640 * 480);
    bool first = true;
    for (std::uint32_t n = 0;; ++n) {
        // The deadline is set before drawing, so drawing counts towards the 80 ms: 5 ms of work
        // leaves 75 ms of waiting.
        const Uint64 next = SDL_GetTicks64() + 80;
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i + n);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 2);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Holds " frame ", the text secondsToFirstPicture looks for.
        if (first && traceFile) std::ofstream(traceFile) << "0 frame 1\n";
        first = false;
        // An event ends the wait early, so the loop waits again for what is left of the frame.
        // After a plain timeout `e` is not looked at.
        for (Uint64 now; (now = SDL_GetTicks64()) < next;) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(next - now)) && e.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
    }
}
