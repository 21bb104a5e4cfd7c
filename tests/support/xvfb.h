// A virtual X display of the test's own (Xvfb), optionally with a window manager, for tests of the
// real SDL window: its screen is read from the file in which Xvfb keeps it, and X tools (xprop,
// xdotool) run against it.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows from the top

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The smallest rectangle holding every pixel that is not black (x0, y0 inclusive; x1, y1
    // exclusive); all zero when the screen is black.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Box&) const = default;
    };
    Box litBox() const;
    // True when every scale x scale block of `box`, counted from its corner, is one colour: the
    // picture was enlarged by that whole multiple, nearest neighbour.
    bool blocksUniform(const Box& box, int scale) const;
    // Writes the screenshot as a PNG file.
    bool writePng(const std::string& path) const;
};

std::string toString(const Screenshot::Box& b);

class XvfbDisplay {
public:
    // Starts Xvfb with one screen of this size (black root), and openbox on it when asked.
    XvfbDisplay(int width, int height, bool windowManager);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N", the value for DISPLAY
    Screenshot screenshot() const;
    // Runs an X tool on this display and returns what it printed ("" when it failed).
    std::string tool(const std::vector<std::string>& argv) const;

private:
    // One try at starting the server; the display number and a newline, or less on failure.
    std::string startServer(int width, int height);
    pid_t server_ = -1, windowManager_ = -1;
    std::string name_, dir_;
};

// A program started in the background with extra environment (a value of "" removes the
// variable); standard error goes to `errorsPath` when one is given.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& path, const std::map<std::string, std::string>& env,
                      const std::string& errorsPath = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool running();
    void pause();   // SIGSTOP: the screen stays as it is while it is looked at
    void resume();  // SIGCONT
    void terminate();  // SIGTERM: the programs close their window the orderly way
    // Waits for the end (killing it after timeoutSeconds); the exit code, -1 when killed.
    int wait(int timeoutSeconds);

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Where the real-window tests keep the screenshots they take: $ZINDLE_SCREENSHOTS when set (for a
// person to look at), else nowhere ("").
std::string screenshotDir();
