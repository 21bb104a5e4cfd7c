#include "host/system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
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

// Defined only in the sanitizer build (the leak checker's entry).
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace host {
namespace {
std::string argumentLine;
std::mutex logMutex;

// Marks every shared library loaded now as never to be unloaded. A library unloaded at shutdown
// (the GL driver goes with the window) takes its static data along, and the leak checker would count
// everything only that data pointed at as leaked.
void keepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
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

namespace {
// Removes the temporary files "<name>.tmp<pid>" that writers of the same file left when they died
// mid-save; a file whose process still runs is that process's save in progress and stays.
void removeStaleTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    const auto dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}
}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    removeStaleTemporaries(path);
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
        p += n;
        left -= static_cast<std::size_t>(n);
    }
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
    if (&__lsan_do_leak_check) keepLibrariesLoaded();
    detail::backend().shutdown();
    std::fflush(nullptr);
    // _Exit skips the leak checker's own run at exit, so the sanitizer build runs it here.
    if (&__lsan_do_leak_check) __lsan_do_leak_check();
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
