// Stands in for a lobby client: starts two games with the command line "lobby", one told to create
// a session on a local port and one told to join it, and waits for both. With --create or --join it
// starts one game on this machine, the host of a session on the port, or a joiner of the session at
// HOST (and the port given there, else --port), for two machines.
//
//   lobbyclient [--create | --join HOST[:PORT]] [--port N] [--program PATH] [--timeout SECONDS]
//               [--host-env NAME=VALUE]... [--join-env NAME=VALUE]...
//
// The games read the lobby's connection settings from ZINDLE_LOBBY, ZINDLE_LOBBY_ADDRESS,
// ZINDLE_LOBBY_SESSION and ZINDLE_LOBBY_PLAYER. The exit code is 0 when both games ended with 0.
// With a time-out, games still running when it passes are killed, so none is left behind.
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string ownDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

// Starts the program with an argument vector and the given environment; never through a shell.
pid_t start(const std::string& program, const std::vector<std::string>& env) {
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("lobby"), nullptr};
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// The caller's environment without the lobby's own names, then the given settings.
std::vector<std::string> environmentFor(const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ZINDLE_LOBBY", 12) == 0) continue;
        env.emplace_back(*e);
    }
    for (const auto& s : settings) {
        const std::string name = s.substr(0, s.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        env.push_back(s);
    }
    return env;
}

int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Waits for the games; 0 seconds waits as long as they run.
void waitForAll(const pid_t* pids, int* codes, int count, int timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool done[2] = {false, false};
    while (!done[0] || (count > 1 && !done[1])) {
        for (int i = 0; i < count; ++i) {
            if (done[i]) continue;
            int status = 0;
            const pid_t r = waitpid(pids[i], &status, timeoutSeconds > 0 ? WNOHANG : 0);
            if (r == pids[i] || r < 0) {
                done[i] = true;
                codes[i] = r < 0 ? -1 : exitCodeOf(status);
            }
        }
        if (timeoutSeconds > 0 && std::chrono::steady_clock::now() >= end) {
            for (int i = 0; i < count; ++i) {
                if (done[i]) continue;
                kill(pids[i], SIGKILL);
                int status = 0;
                waitpid(pids[i], &status, 0);
                done[i] = true;
                codes[i] = exitCodeOf(status);
            }
        }
        if (timeoutSeconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int port = 28711;
    int timeout = 0;
    bool createOnly = false;
    std::string joinAddress;
    std::string program = ownDirectory() + "/zindra";
    std::vector<std::string> hostEnv, joinEnv;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--create") {
            createOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "lobbyclient: %s needs a value\n", opt.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (opt == "--port") port = std::atoi(value.c_str());
        else if (opt == "--join" && !value.empty()) joinAddress = value;
        else if (opt == "--program") program = value;
        else if (opt == "--timeout") timeout = std::atoi(value.c_str());
        else if (opt == "--host-env" && value.find('=') != std::string::npos) hostEnv.push_back(value);
        else if (opt == "--join-env" && value.find('=') != std::string::npos) joinEnv.push_back(value);
        else {
            std::fprintf(stderr, "lobbyclient: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "lobbyclient: bad port\n");
        return 2;
    }
    if (createOnly && !joinAddress.empty()) {
        std::fprintf(stderr, "lobbyclient: --create and --join start one game each: give one of them\n");
        return 2;
    }
    // The host's session takes the port on every interface; a joiner reaches it at the address given.
    const std::string local = "127.0.0.1:" + std::to_string(port);
    std::string remote = joinAddress.empty() ? local : joinAddress;
    if (!joinAddress.empty() && joinAddress.find(':') == std::string::npos) remote += ":" + std::to_string(port);
    hostEnv.insert(hostEnv.begin(), {"ZINDLE_LOBBY=create", "ZINDLE_LOBBY_ADDRESS=" + local, "ZINDLE_LOBBY_PLAYER=Host"});
    joinEnv.insert(joinEnv.begin(), {"ZINDLE_LOBBY=join", "ZINDLE_LOBBY_ADDRESS=" + remote, "ZINDLE_LOBBY_PLAYER=Guest"});

    std::vector<std::vector<std::string>> games;
    if (joinAddress.empty()) games.push_back(environmentFor(hostEnv));
    if (!createOnly) games.push_back(environmentFor(joinEnv));
    pid_t pids[2] = {-1, -1};
    for (std::size_t i = 0; i < games.size(); ++i) {
        pids[i] = start(program, games[i]);
        if (pids[i] >= 0) continue;
        std::fprintf(stderr, "lobbyclient: cannot start %s\n", program.c_str());
        for (std::size_t j = 0; j < i; ++j) {
            kill(pids[j], SIGKILL);
            waitpid(pids[j], nullptr, 0);
        }
        return 1;
    }
    const int count = static_cast<int>(games.size());
    int codes[2] = {-1, -1};
    waitForAll(pids, codes, count, timeout);
    if (count == 1) {
        std::printf("lobbyclient: %s %d\n", createOnly ? "host" : "joiner", codes[0]);
        return codes[0] == 0 ? 0 : 1;
    }
    std::printf("lobbyclient: host %d, joiner %d\n", codes[0], codes[1]);
    return codes[0] == 0 && codes[1] == 0 ? 0 : 1;
}
