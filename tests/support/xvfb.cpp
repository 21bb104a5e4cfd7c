/*
 * Runs graphical programs on a private virtual X server and examines what they draw. XvfbDisplay
 * starts Xvfb with its framebuffer kept in a file in a test directory, and screenshot() decodes
 * that file into 0xRRGGBB pixels, which Screenshot can measure, compare or write as a PNG.
 * BackgroundProgram holds a program that runs alongside the test and can be paused, resumed and
 * ended. Processes are started through spawn(), and a pid of -1 stands for none. If the server
 * does not come up, name_ stays empty and tool() returns nothing.
 */
#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/test_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The environment of this process with `changes` applied ("" removes a variable).
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : changes) {
        if (v.empty()) {
            vars.erase(k);
        } else {
            vars[k] = v;
        }
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
    return out;
}

// Starts argv[0] (searched in PATH) with the environment; `actions` may redirect its descriptors.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            posix_spawn_file_actions_t* actions = nullptr) {
    // Copies are needed because the argument arrays take writable char pointers. Both vectors of
    // strings must stay unchanged until posix_spawnp has returned.
    std::vector<std::string> envStrings = environmentWith(env), args = argv;
    std::vector<char*> envp, argp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    for (auto& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argp[0], actions, nullptr, argp.data(), envp.data()) != 0) return -1;
    return pid;
}

// Gives the process about two seconds after SIGTERM, 200 tries 10 ms apart, before SIGKILL. The
// caller's pid is set to -1, so a second call does nothing.
void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Zero means the child is still running. If the loop above already reaped it, this call
    // returns -1 and the kill is skipped, so a reused pid is not hit.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

std::uint32_t be32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// The CRC-32 that PNG uses, worked out bit by bit with the reflected polynomial.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void putBe32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// Counts the zero bits below the mask: 0x00FF0000 gives 16. A zero mask gives 0, where the loop
// would otherwise not end.
int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

}  // namespace

Screenshot::Box Screenshot::litBox() const {
    // Starts inside out, with the minimum at the far edge and the maximum at 0, so the first lit
    // pixel sets all four sides. x1 and y1 lie one past the last lit pixel: a single one at (3, 4)
    // gives (3,4)-(4,5).
    Box b{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!at(x, y)) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
        }
    }
    // A lit pixel makes x1 at least 1, so 0 here means that the whole picture is black.
    return b.x1 ? b : Box{};
}

// Compares each pixel with the top left one of its scale-by-scale block. An empty box passes, and
// scale must not be 0.
bool Screenshot::blocksUniform(const Box& box, int scale) const {
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // Blocks are counted from the box's corner, not the picture's. With x0 = 10 and scale
            // 2, x = 13 is compared with 10 + 3 / 2 * 2 = 12, the division dropping the remainder.
            const int cx = box.x0 + (x - box.x0) / scale * scale, cy = box.y0 + (y - box.y0) / scale * scale;
            if (at(x, y) != at(cx, cy)) return false;
        }
    }
    return true;
}

bool Screenshot::writePng(const std::string& path) const {
    // Filter byte 0 per row, kept in stored (uncompressed) deflate blocks.
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = at(x, y);
            raw += static_cast<char>(p >> 16), raw += static_cast<char>(p >> 8), raw += static_cast<char>(p);
        }
    }
    std::string z = "\x78\x01";
    // A stored block has a 16-bit length, hence the step of 65535. The test for at == 0 still
    // writes one empty block for an empty picture, since the stream needs a final block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // The low bit marks the last block: 70000 bytes make blocks of 65535 and 4465, and the
        // second one carries the 1. The length follows low byte first, then its complement.
        z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF), z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF), z += static_cast<char>((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
    }
    // Adler-32 over the uncompressed bytes, filter bytes included, as zlib requires after the last
    // block. Unlike the block lengths, it is stored high byte first.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    putBe32(z, b << 16 | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    auto chunk = [&](const char* type, const std::string& data) {
        putBe32(png, static_cast<std::uint32_t>(data.size()));
        // The CRC covers the type and the data, while the length written before them counts the
        // data alone.
        const std::string body = type + data;
        png += body;
        putBe32(png, crc32(body));
    };
    std::string header;
    putBe32(header, static_cast<std::uint32_t>(width));
    putBe32(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the literal contains zero bytes, where a plain
    // conversion would stop. The fields are 8 bits a channel, colour type 2 (RGB), and 0 for
    // compression, filter and interlace methods.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    chunk("IHDR", header);
    chunk("IDAT", z);
    chunk("IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

std::string toString(const Screenshot::Box& b) {
    return "(" + std::to_string(b.x0) + "," + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + "," +
           std::to_string(b.y1) + ")";
}

// Returns what the server wrote to the pipe, such as "99" and a newline. Text without the newline
// means failure; the server has then been stopped and the caller may try again.
std::string XvfbDisplay::startServer(int width, int height) {
    int fds[2];
    // Plain pipe without close-on-exec, because the server must inherit fds[1] under the same
    // number that its command line names.
    if (pipe(fds) != 0) return {};
    // -displayfd: the server picks a free display number and writes it to the pipe.
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-fbdir", dir_, "-nolisten", "tcp",
                     "-br", "-nocursor", "-noreset"},
                    {});
    // With our write end closed, a server that exits early shows up as end of file, and the loop
    // need not wait out its 20 seconds.
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (server_ > 0 && Clock::now() < end && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // The newline proves that the number is complete: a lone "1" could be the start of "12".
    if (number.find('\n') == std::string::npos) stop(server_);
    return number;
}

XvfbDisplay::XvfbDisplay(int width, int height, bool windowManager) {
    dir_ = makeTestDir("xvfb");
    std::string number;
    // Servers started at the same moment by parallel tests can race for one display number, and the
    // loser exits ("server already running"): try again, it then picks the next free one.
    for (int attempt = 0; attempt < 5 && number.find('\n') == std::string::npos; ++attempt) {
        number = startServer(width, height);
    }
    if (number.find('\n') == std::string::npos) return;
    name_ = ":" + number.substr(0, number.find('\n'));
    if (!windowManager) return;
    windowManager_ = spawn({"openbox"}, {{"DISPLAY", name_}});
    // Ready once it has put up its check window.
    const auto wmEnd = Clock::now() + std::chrono::seconds(20);
    // Asks again every 50 ms until the property names a window. After 20 seconds it goes on
    // regardless, without reporting a failure.
    while (Clock::now() < wmEnd && tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") ==
                                        std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

XvfbDisplay::~XvfbDisplay() {
    // The window manager goes first, while the server it is connected to is still running.
    stop(windowManager_);
    // Kept aside because stop() sets server_ to -1, and the check of the lock file below needs the
    // old pid.
    const pid_t server = server_;
    stop(server_);
    // A server that had to be killed leaves its lock (holding its process id) and socket behind.
    if (name_.empty()) return;
    const std::string number = name_.substr(1), lock = "/tmp/.X" + number + "-lock";
    long holder = 0;
    // Another server may have taken the same display number since, so the files are removed just
    // when the lock still names our process.
    if (std::ifstream(lock) >> holder && holder == server) {
        std::remove(lock.c_str());
        std::remove(("/tmp/.X11-unix/X" + number).c_str());
    }
}

// Reads the framebuffer file in XWD format: a header of big-endian 32-bit words, a colour table of
// 12 bytes an entry, then the rows. A file that is missing, too short or not 32 bits a pixel gives
// an empty Screenshot.
Screenshot XvfbDisplay::screenshot() const {
    Screenshot shot;
    std::ifstream in(dir_ + "/Xvfb_screen0", std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return shot;
    const auto* h = reinterpret_cast<const unsigned char*>(b.data());
    const std::uint32_t headerSize = be32(h), width = be32(h + 16), height = be32(h + 20);
    const std::uint32_t lsbFirst = be32(h + 28) == 0, bitsPerPixel = be32(h + 44), bytesPerLine = be32(h + 48);
    const std::uint32_t masks[3] = {be32(h + 56), be32(h + 60), be32(h + 64)}, colours = be32(h + 76);
    // The header's size is taken from the file because it includes a window name of varying length
    // after the fixed 100 bytes.
    const std::size_t offset = headerSize + colours * 12ull;
    if (bitsPerPixel != 32 || offset + static_cast<std::size_t>(bytesPerLine) * height > b.size()) return shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = h + offset + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
            const std::uint32_t v = lsbFirst ? (p[3] << 24 | p[2] << 16 | p[1] << 8 | p[0]) : be32(p);
            std::uint32_t rgb = 0;
            // The masks come in the order red, green, blue, so each round pushes the earlier
            // channels up by 8 bits. With the mask 0x00FF0000, the pixel 0x00123456 yields 0x12
            // first.
            for (const std::uint32_t m : masks) rgb = rgb << 8 | (((v & m) >> shiftOf(m)) & 0xFF);
            shot.pixels[static_cast<std::size_t>(y) * width + x] = rgb;
        }
    }
    return shot;
}

// Runs a command on this display and returns its standard output if it exits with 0. A failure
// gives an empty string, which looks the same as a command that printed nothing.
std::string XvfbDisplay::tool(const std::vector<std::string>& argv) const {
    int fds[2];
    if (name_.empty() || pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = spawn(argv, {{"DISPLAY", name_}}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end has to go before reading, or the loop would not see end of file
    // when the command ends.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // Reads to the end before waiting. A command that printed more than the pipe holds would
    // block, and waiting for it first would hang both sides.
    for (ssize_t n; pid > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string{};
}

// A failed start leaves pid_ at -1; running() is then false and the signalling methods do nothing.
BackgroundProgram::BackgroundProgram(const std::string& path, const std::map<std::string, std::string>& env,
                                     const std::string& errorsPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorsPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_ = spawn({path}, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0) {
        // A paused process does not act on SIGTERM until it continues, so without this stop()
        // would wait its full two seconds and then kill it.
        resume();
        stop(pid_);
    }
}

// Also reaps the program when it has ended and keeps its status in status_, so wait() can still
// report the exit code afterwards.
bool BackgroundProgram::running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) != pid_) return true;
    pid_ = -1;
    return false;
}

// Just sends the signal. Reaping is left to running(), wait() or the destructor.
void BackgroundProgram::terminate() {
    if (pid_ > 0) resume(), kill(pid_, SIGTERM);
}

void BackgroundProgram::pause() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void BackgroundProgram::resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

// Returns the exit code, or -1 when the program ended by a signal or had to be killed at the
// timeout.
int BackgroundProgram::wait(int timeoutSeconds) {
    const auto end = Clock::now() + std::chrono::seconds(timeoutSeconds);
    while (running() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (pid_ > 0) {
        resume();
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
        return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string screenshotDir() {
    const char* dir = std::getenv("ZINDLE_SCREENSHOTS");
    return dir && *dir ? dir : "";
}
