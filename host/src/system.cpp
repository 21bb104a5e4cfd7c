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

namespace host {
namespace {
std::string argumentLine;
std::mutex logMutex;
}  // namespace

void setCommandLine(int argc, char** argv) {
    argumentLine.clear();
    for (int i = 1; i < argc; ++i) {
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
    return std::filesystem::is_directory(path, ec);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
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
    detail::backend().shutdown();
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
    static std::FILE* log = std::fopen(path.c_str(), "a");
    if (log) {
        std::fprintf(log, "%s\n", text.c_str());
        std::fflush(log);
    }
}

std::uint32_t versionWord() { return 0x00000004u; }

}  // namespace host
