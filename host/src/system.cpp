/*
 * Gives the program its process-level services: the joined command line, its own path and
 * directories, safe file replacement, logging, exit and the reported platform version.
 * Directories, log target and version come from the shared settings. Log lines and the exit also
 * go to the trace, so both pass through the backend and trace modules.
 */
#include "host/system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "backend.h"
#include "settings.h"
#include "trace.h"
#include "window_finder.h"

namespace host {
namespace {
std::string argumentLine;
std::mutex logMutex;
}  // namespace

void setCommandLine(int argc, char** argv) {
    argumentLine.clear();
    for (int i = 1; i < argc; ++i) {
        // Arguments are joined by one space without quoting, so "a b" as one argument reads the
        // same as two.
        if (i > 1) argumentLine += ' ';
        argumentLine += argv[i];
    }
}

const std::string& commandLine() { return argumentLine; }

std::string modulePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.string() : canonical.string();
}

std::string homeDirectory() { return detail::settings().home; }

std::string windowsDirectory() { return homeDirectory() + "/windows"; }

bool ensureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The final check decides the result, so a directory that already exists counts as success.
    return std::filesystem::is_directory(path, ec);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system; the process id keeps two programs from sharing it.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A write may take fewer bytes than asked: with 100 left and 60 taken, the loop goes on
        // with the last 40.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data is forced to disk before the rename, so the final name is not switched to contents
    // that are still unwritten.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void exitProcess(int code) {
    detail::trace("exit " + std::to_string(code));
    detail::flushTrace();
    detail::stopListening();
    detail::backend().shutdown();
    // _Exit runs no destructors or atexit handlers and flushes no streams, so everything that
    // needs closing or flushing has to happen above it.
    std::fflush(nullptr);
    std::_Exit(code);
}

void debugOutput(const std::string& text) {
    detail::trace("log " + text);
    detail::backend().afterLog();
    const auto& path = detail::settings().logPath;
    if (path.empty()) return;
    std::lock_guard lock(logMutex);
    if (path == "-") {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    // The file is opened once, at the first line that needs it; if that fails, later lines are not
    // written to a file.
    static std::FILE* log = std::fopen(path.c_str(), "a");
    if (log) {
        std::fprintf(log, "%s\n", text.c_str());
        std::fflush(log);
    }
}

namespace {

// "<family> [<major>[.<minor>]]": the NT family ("NT"), the consumer family ("95", its later
// releases given by their version, e.g. "95 4.90"), or the 32-bit layer over an older system
// ("Win32s"). The word holds the major version in its low byte, the minor in the next one, and its
// top bit set for every family but NT.
bool parseVersionWord(const std::string& text, std::uint32_t& out) {
    const std::size_t space = text.find(' ');
    const std::string family = text.substr(0, space);
    unsigned major = 4, minor = 0;
    bool consumer = true;
    if (family == "NT") {
        consumer = false;
    } else if (family == "Win32s") {
        major = 3;
        minor = 10;
    } else if (family != "95") {
        return false;
    }
    if (space != std::string::npos) {
        const std::string number = text.substr(space + 1);
        char dot = '.';
        char rest = 0;
        // A given number replaces the family's default entirely: "Win32s" means 3.10, but "Win32s
        // 3" means 3.0.
        minor = 0;
        const int n = std::sscanf(number.c_str(), "%u%c%u%c", &major, &dot, &minor, &rest);
        // Only one or three converted fields are valid: "4" gives one, "4.90" three, "4." two, and
        // "4.90x" four because of the trailing character.
        if (n < 1 || n == 2 || n > 3 || dot != '.' || major > 255 || minor > 255) return false;
    }
    // For "95 4.90" this is 4, plus 90 shifted to 0x5A00, plus the top bit: 0x80005A04.
    out = major | (minor << 8) | (consumer ? 0x80000000u : 0u);
    return true;
}

}  // namespace

std::uint32_t versionWord() {
    std::uint32_t word = 0;
    if (parseVersionWord(detail::settings().winver, word)) return word;
    static bool told = false;
    if (!told) std::fprintf(stderr, "ZINDLE_WINVER: cannot read \"%s\"; using NT 4.0\n", detail::settings().winver.c_str());
    told = true;
    // The same word that "NT 4.0" parses to; the warning above is printed once however often the
    // version is asked for.
    return 0x00000004u;
}

}  // namespace host
