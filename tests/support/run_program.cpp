#include "support/run_program.h"
#include "support/test_dir.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

std::string makeTempDir() {
    return makeTestDir("run");
}

void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

std::vector<std::string> ProgramRun::linesOf(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& line : trace) {
        const auto s1 = line.find(' ');
        if (s1 == std::string::npos) continue;
        const std::string rest = line.substr(s1 + 1);
        if (rest.compare(0, kind.size() + 1, kind + " ") == 0 || rest == kind) out.push_back(rest);
    }
    return out;
}

bool ProgramRun::hasLine(const std::string& kindAndFields) const {
    const auto space = kindAndFields.find(' ');
    for (const auto& l : linesOf(kindAndFields.substr(0, space))) {
        if (l == kindAndFields) return true;
    }
    return false;
}

ProgramRun runProgram(const std::string& program, const std::map<std::string, std::string>& env,
                      const std::vector<std::string>& args, int timeoutSeconds) {
    return runProgramAt(std::string(ZINDLE_BIN_DIR) + "/" + program, env, args, timeoutSeconds);
}

ProgramRun runProgramAt(const std::string& path, const std::map<std::string, std::string>& env,
                        const std::vector<std::string>& args, int timeoutSeconds) {
    ProgramRun run;
    run.home = makeTempDir();
    const std::string tracePath = run.home + "/trace.txt";

    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos && kv.compare(0, 7, "ZINDLE_") != 0) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    vars["ZINDLE_HOST"] = "headless";
    vars["ZINDLE_HOME"] = run.home;
    vars["ZINDLE_TRACE"] = tracePath;
    for (const auto& [k, v] : env) vars[k] = v;

    std::vector<std::string> envStrings;
    for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(timeoutSeconds);
    struct rusage usage {};
    for (;;) {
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
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}
