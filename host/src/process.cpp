#include "host/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "host/system.h"
#include "trace.h"

extern char** environ;

namespace host {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file that `program` names: itself when it holds a '/', else the one beside our own program
// (the programs of the system are delivered together), else the first match along PATH.
std::string resolve(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return isExecutableFile(program) ? program : std::string{};
    const std::string self = modulePath();
    const std::string beside = self.substr(0, self.rfind('/') + 1) + program;
    if (!self.empty() && isExecutableFile(beside)) return beside;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

std::string traceLine(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& currentDir) {
    std::string line = detail::quoted(program);
    for (const auto& a : arguments) line += " " + detail::quoted(a);
    return line + " in " + detail::quoted(currentDir);
}

}  // namespace

bool createProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& currentDir) {
    std::string file = resolve(program);
    if (!file.empty() && !currentDir.empty() && file.find('/') != 0) {
        // The child changes directory before it starts the file, so a path found from here is made absolute.
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            file = std::string(cwd) + "/" + file;
            std::free(cwd);
        }
    }
    struct stat st {};
    if (file.empty() || (!currentDir.empty() && (::stat(currentDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))) {
        detail::trace("process-fail " + traceLine(program, arguments, currentDir));
        return false;
    }

    std::vector<std::string> words;
    words.push_back(file);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    if (!currentDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, currentDir.c_str());
#endif
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    detail::trace(std::string(rc == 0 ? "process " : "process-fail ") + traceLine(program, arguments, currentDir));
    if (rc != 0) return false;
    // Nobody waits for the started program; a thread of its own collects its end, so it leaves no
    // zombie behind and no other child of ours is touched.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace host
