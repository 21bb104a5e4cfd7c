#include "support/run_program.h"
#include "support/test_dir.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

const std::string& binDir() {
    // Worked out once per process, so changing the variables after the first call has no effect
    // here.
    static const std::string dir = [] {
        const char* other = std::getenv("ZINDLE_TEST_BIN_DIR");
        if (other && *other) return std::string(other);
        // An edition of ZINDLE_EDITION_TREES ("<edition>=<dir>,..."), built beside this tree.
        const char* edition = std::getenv("ZINDLE_TEST_EDITION");
        std::istringstream trees(ZINDLE_EDITION_TREES);
        for (std::string entry; edition && std::getline(trees, entry, ',');) {
            // Comparing with the "=" included makes the name match whole: "two" takes "two=/b/two"
            // and yields "/b/two", but does not take an entry that starts "two2x=".
            if (entry.rfind(std::string(edition) + "=", 0) == 0) return entry.substr(std::strlen(edition) + 1);
        }
        return std::string(ZINDLE_BIN_DIR);
    }();
    return dir;
}

// Reads the variable anew at each call, unlike binDir. An unknown name aborts the test process, so
// that no test is checked against the wrong edition's values.
const EditionInfo& testedEdition() {
    const char* name = std::getenv("ZINDLE_TEST_EDITION");
    if (!name || !*name) return kEdition;
    const std::string n = name;
    if (n == "main2x") return kEditions[0];
    if (n == "second2x") return kEditions[1];
    if (n == "two") return kEditions[2];
    std::fprintf(stderr, "ZINDLE_TEST_EDITION: no edition %s\n", name);
    std::abort();
}

std::string makeTempDir() {
    return makeTestDir("run");
}

void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drops the first field of the trace line, then compares the kind: "120 sound 5" is returned as
// "sound 5" for the kind "sound". Lines without a space are skipped.
std::vector<std::string> ProgramRun::linesOf(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& line : trace) {
        const auto s1 = line.find(' ');
        if (s1 == std::string::npos) continue;
        const std::string rest = line.substr(s1 + 1);
        // The added space makes the kind match as a whole word: "key" takes "key 3" and a bare
        // "key", but not "keyup 3".
        if (rest.compare(0, kind.size() + 1, kind + " ") == 0 || rest == kind) out.push_back(rest);
    }
    return out;
}

// The text before the first space picks the kind, then the whole line after its time stamp must be
// equal, so a partial list of fields does not match. Without a space, npos makes the whole string
// the kind.
bool ProgramRun::hasLine(const std::string& kindAndFields) const {
    const auto space = kindAndFields.find(' ');
    for (const auto& l : linesOf(kindAndFields.substr(0, space))) {
        if (l == kindAndFields) return true;
    }
    return false;
}

ProgramRun runProgram(const std::string& program, const std::map<std::string, std::string>& env,
                      const std::vector<std::string>& args, int timeoutSeconds) {
    return runProgramAt(binDir() + "/" + program, env, args, timeoutSeconds);
}

namespace {

// The environment of a run: ours without ZINDLE_ variables, the headless host, the home and trace,
// then the test's own variables.
std::vector<std::string> runEnvironment(const std::string& home, const std::string& tracePath,
                                        const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        const auto eq = kv.find('=');
        // Our own ZINDLE_ variables are left out so that the settings of the test process do not
        // leak into the program.
        if (eq != std::string::npos && kv.compare(0, 7, "ZINDLE_") != 0) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    vars["ZINDLE_HOST"] = "headless";
    vars["ZINDLE_HOME"] = home;
    vars["ZINDLE_TRACE"] = tracePath;
    // Applied last, so a test's value wins even over the three set above. A test that replaces
    // ZINDLE_TRACE gets no trace lines back, because the callers still read from the path they
    // passed in.
    for (const auto& [k, v] : env) vars[k] = v;
    std::vector<std::string> out;
    for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
    return out;
}

// The pointers reach into the strings' own buffers, so the vector passed in must outlive the
// result and stay unchanged while it is used. The final null is the terminator that posix_spawn
// needs for argv and envp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A program ended by a signal, our own SIGKILL included, has no exit code and is reported as -1.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RunningProgram startProgramAt(const std::string& path, const std::map<std::string, std::string>& env,
                              const std::vector<std::string>& args) {
    RunningProgram running;
    running.home = makeTempDir();
    running.tracePath = running.home + "/trace.txt";
    std::vector<std::string> envStrings = runEnvironment(running.home, running.tracePath, env);
    std::vector<char*> envp = pointers(envStrings);
    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(argStrings);
    pid_t pid = 0;
    // A failed start leaves pid at 0, which waitForProgram answers at once with an exit code of -1
    // and an empty trace.
    running.pid = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : 0;
    return running;
}

ProgramRun waitForProgram(RunningProgram& running, int timeoutSeconds) {
    ProgramRun run;
    run.home = running.home;
    if (running.pid <= 0) return run;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // Polls every 5 ms, since waitpid has no timeout of its own and the deadline must be checked
    // between tries.
    while (waitpid(running.pid, &status, WNOHANG) != running.pid) {
        if (std::chrono::steady_clock::now() > end) {
            kill(running.pid, SIGKILL);
            // Waiting without a limit is fine after SIGKILL, which a program cannot catch. It also
            // reaps the child, so that no zombie is left.
            waitpid(running.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Once reaped, the pid may be given to another process. Clearing it keeps a second wait or
    // stop on this handle from touching that one.
    running.pid = 0;
    run.exitCode = exitCodeOf(status);
    std::ifstream in(running.tracePath);
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}

ProgramRun stopProgram(RunningProgram& running, int timeoutSeconds) {
    if (running.pid > 0) kill(running.pid, SIGTERM);
    return waitForProgram(running, timeoutSeconds);
}

ProgramRun runProgramAt(const std::string& path, const std::map<std::string, std::string>& env,
                        const std::vector<std::string>& args, int timeoutSeconds) {
    ProgramRun run;
    run.home = makeTempDir();
    const std::string tracePath = run.home + "/trace.txt";

    std::vector<std::string> envStrings = runEnvironment(run.home, tracePath, env);
    std::vector<char*> envp = pointers(envStrings);
    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(argStrings);

    pid_t pid = 0;
    // On a failed start the run carries its home directory, an exit code of -1 and no trace.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(timeoutSeconds);
    struct rusage usage {};
    for (;;) {
        // wait4 instead of waitpid, because it also fills in the resource usage of this one child,
        // the source of the peak memory figure.
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.peakRssKb = usage.ru_maxrss;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = exitCodeOf(status);
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}

// The program reads its input from fd 3 and writes its trace to fd 4, two pipes of ours.
LiveRun::LiveRun(const std::string& path, const std::map<std::string, std::string>& env, const std::string& script,
                 std::int64_t runMs, int timeoutSeconds, const std::vector<std::string>& args) {
    deadlineMs_ = steadyMs() + 1000LL * timeoutSeconds;
    run_.home = makeTempDir();
    auto vars = env;
    vars["ZINDLE_INPUT"] = "/dev/fd/3";
    vars["ZINDLE_RUN_MS"] = std::to_string(runMs);
    std::vector<std::string> envStrings = runEnvironment(run_.home, "/dev/fd/4", vars);
    std::vector<char*> envp = pointers(envStrings);
    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(argStrings);

    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 3);
    posix_spawn_file_actions_adddup2(&actions, out[1], 4);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    trace_ = out[0];
    if (!spawned) {
        close(input_);
        close(trace_);
        input_ = trace_ = -1;
        return;
    }
    pid_ = pid;
    signal(SIGPIPE, SIG_IGN);  // a program that ended early must not end the test with it
    send(script);
    send("go\n");
}

// Kills and reaps a program that is still running. After finish() pid_ is -1, and just the
// descriptors still open are closed.
LiveRun::~LiveRun() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        reap();
    }
    if (input_ >= 0) close(input_);
    if (trace_ >= 0) close(trace_);
}

// A pipe may accept part of the text, so the loop goes on from `done`. A failed write, as when the
// program has ended, drops the rest without a report; toNextStop is where the end shows.
void LiveRun::send(const std::string& lines) {
    for (std::size_t done = 0; input_ >= 0 && done < lines.size();) {
        const ssize_t n = write(input_, lines.data() + done, lines.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void LiveRun::resume(std::int64_t runMs) { send("end " + std::to_string(runMs) + "\ngo\n"); }

// Serves lines from buffer_ and reads the pipe when no whole line is left in it. One read may
// bring several lines or half of one; what is left over waits for the next call. Text without a
// closing newline is not returned when the trace ends.
bool LiveRun::readLine(std::string& line) {
    for (;;) {
        const auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        if (trace_ < 0) return false;
        const std::int64_t left = deadlineMs_ - steadyMs();
        pollfd p{trace_, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            kill(pid_, SIGKILL);  // too slow: the run ends here
            close(trace_);
            trace_ = -1;
            return false;
        }
        char chunk[65536];
        const ssize_t n = read(trace_, chunk, sizeof chunk);
        if (n <= 0) {
            close(trace_);
            trace_ = -1;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

// Blocks until the program is gone, so it is called after a kill or once the trace has ended.
// Setting pid_ to -1 turns ended() true and makes a second call harmless.
void LiveRun::reap() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) run_.exitCode = exitCodeOf(status);
    pid_ = -1;
}

bool LiveRun::toNextStop(std::vector<std::string>& lines) {
    for (std::string line; readLine(line);) {
        const auto space = line.find(' ');
        // A stop is a line with exactly "wait" after its time stamp, such as "1200 wait". It
        // belongs to the conversation and is kept out of the trace.
        if (space != std::string::npos && line.compare(space + 1, std::string::npos, "wait") == 0) return true;
        run_.trace.push_back(line);
        lines.push_back(line);
    }
    reap();
    return false;
}

// Sends the new limit and closes the input, then keeps reading to the end, since a program whose
// trace pipe filled up would block. Further stops are passed over. In the returned run, peakRssKb
// and seconds keep their initial 0.
ProgramRun LiveRun::finish(std::int64_t runMs) {
    if (input_ >= 0) {
        send("end " + std::to_string(runMs) + "\n");
        close(input_);
        input_ = -1;
    }
    std::vector<std::string> ignored;
    while (toNextStop(ignored)) {
    }
    return run_;
}
