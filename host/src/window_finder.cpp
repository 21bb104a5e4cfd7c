#include "window_finder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "backend.h"
#include "host/system.h"
#include "trace.h"

namespace host::detail {
namespace {

constexpr std::size_t kMaxRequest = 512;

int listener = -1;
std::string socketPath;
std::string ownCaption;
// The coarse clock's reading when the listener was last looked at. Reading it is no system call;
// it moves every few milliseconds, and the listener is looked at once each time it has moved, so
// a pump that finds nothing to do costs no system call and a finder waits a few milliseconds at most.
std::int64_t lookedAt = -1;

std::int64_t coarseNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool addressFor(const std::string& className, sockaddr_un& address, std::string& path) {
    path = homeDirectory() + "/" + className + ".window";
    if (path.size() >= sizeof address.sun_path) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// A connected socket whose reads and writes give up after `ms` milliseconds.
void limitWaits(int fd, int ms) {
    timeval t{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

// One line of at most kMaxRequest bytes, without its line end; false when none came in time.
bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    while (line.size() < kMaxRequest) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

void writeLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

int connectTo(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    limitWaits(fd, 2000);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// "find <caption>" and "raise <caption>": "yes" when the caption is ours ("raise" then brings the
// window to the front), else "no". Anything else is answered "no".
void answer(int fd) {
    limitWaits(fd, 200);
    std::string request;
    if (!readLine(fd, request)) return;
    const auto space = request.find(' ');
    const std::string verb = request.substr(0, space);
    const std::string caption = space == std::string::npos ? std::string{} : request.substr(space + 1);
    const bool ours = caption == ownCaption && (verb == "find" || verb == "raise");
    if (ours && verb == "raise") {
        trace("window raise");
        backend().raiseWindow();
    }
    writeLine(fd, ours ? "yes" : "no");
}

}  // namespace

void listenForFinders(const std::string& className, const std::string& caption) {
    if (listener >= 0) return;
    sockaddr_un address{};
    std::string path;
    ensureDirectory(homeDirectory());
    if (!addressFor(className, address, path)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A socket left by a program that is gone answers nobody: take its place. A live one keeps it.
        const int other = errno == EADDRINUSE ? connectTo(address) : -1;
        if (other >= 0 || errno != ECONNREFUSED) {
            if (other >= 0) ::close(other);
            ::close(fd);
            return;
        }
        ::unlink(path.c_str());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return;
        }
    }
    ::chmod(path.c_str(), 0600);
    if (::listen(fd, 4) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return;
    }
    listener = fd;
    socketPath = path;
    ownCaption = caption;
}

void answerFinders() {
    if (listener < 0) return;
    const std::int64_t now = coarseNow();
    if (now == lookedAt) return;
    lookedAt = now;
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN)) return;
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // The accepted socket must block (with its time limits), whatever the listener is.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        answer(fd);
        ::close(fd);
    }
}

void stopListening() {
    if (listener < 0) return;
    ::close(listener);
    ::unlink(socketPath.c_str());
    listener = -1;
    lookedAt = -1;
    socketPath.clear();
}

bool askWindow(const std::string& className, const std::string& caption, bool raise) {
    sockaddr_un address{};
    std::string path;
    if (!addressFor(className, address, path)) return false;
    const int fd = connectTo(address);
    if (fd < 0) return false;
    writeLine(fd, (raise ? "raise " : "find ") + caption);
    std::string reply;
    const bool yes = readLine(fd, reply) && reply == "yes";
    ::close(fd);
    return yes;
}

}  // namespace host::detail
