// The real SDL window on a virtual X display: full screen shows the whole picture, enlarged by the
// largest whole multiple that fits and centred, on desktops of other sizes, with and without a
// window manager, in both display modes and after the window is resized; the desktop knows the
// window by its class and shows its icon; without a display the programs say so.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/run_program.h"
#include "support/xvfb.h"

namespace {

struct FullScreenCase {
    int width, height;
    bool windowManager;
    bool mode640;
};

std::string caseName(const FullScreenCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.windowManager ? "_wm" : "_nowm") +
           (c.mode640 ? "_640" : "_320");
}

// Where a picture of pw x ph shows in an output of ow x oh placed at (x, y).
Screenshot::Box expectedBox(int ow, int oh, int pw, int ph, int& scale) {
    scale = std::min(ow / pw, oh / ph);
    const int w = pw * scale, h = ph * scale;
    return {(ow - w) / 2, (oh - h) / 2, (ow - w) / 2 + w, (oh - h) / 2 + h};
}

// Looks at the screen every fraction of a second (the game held still meanwhile) until a frame
// fills the expected box exactly, at whole multiples, with nothing lit outside it.
bool showsWholePicture(const XvfbDisplay& display, BackgroundProgram& game, const Screenshot::Box& expected,
                       int scale, const std::string& shotName) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Screenshot shot;
    Screenshot::Box lit;
    bool whole = false;
    while (!whole && game.running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        game.pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        shot = display.screenshot();
        game.resume();
        lit = shot.litBox();
        whole = lit == expected && shot.blocksUniform(expected, scale);
    }
    if (!screenshotDir().empty() && shot.width) shot.writePng(screenshotDir() + "/" + shotName + ".png");
    EXPECT_TRUE(whole) << "lit " << toString(lit) << ", expected " << toString(expected) << " at " << scale << "x";
    return whole;
}

// The game's window on the display, found by its class (the edition's window name); "" when none.
std::string gameWindow(const XvfbDisplay& display) {
    const std::string name = testedEdition().windowName;
    const std::string id = display.tool({"xdotool", "search", "--class", "^" + name + "$"});
    return id.substr(0, id.find('\n'));
}

// A game started on the display in SDL mode, with a prepared home.
std::map<std::string, std::string> sdlGame(const XvfbDisplay& display, const std::string& home) {
    return {{"ZINDLE_HOST", ""},       {"ZINDLE_WINDOWED", ""},     {"ZINDLE_HOME", home},
            {"ZINDLE_RUN_MS", "120000"}, {"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
}

class FullScreen : public testing::TestWithParam<FullScreenCase> {};

TEST_P(FullScreen, ShowsTheWholePictureScaledAndCentred) {
    const FullScreenCase c = GetParam();
    XvfbDisplay display(c.width, c.height, c.windowManager);
    ASSERT_TRUE(display.ready());
    const std::string home = makeTempDir();
    ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    if (!c.mode640) {
        // The pause menu's (320x240) choice, saved by a first run, applies at the next start.
        writeTextFile(home + "/input.txt", "20 menu 40035\n");
        ASSERT_EQ(runProgram("zindra", {{"ZINDLE_HOME", home},
                                        {"ZINDLE_INPUT", home + "/input.txt"},
                                        {"ZINDLE_RUN_MS", "3000"}})
                      .exitCode,
                  0);
    }
    BackgroundProgram game(binDir() + "/zindra", sdlGame(display, home), home + "/errors.txt");
    const int pw = c.mode640 ? 640 : 320, ph = c.mode640 ? 480 : 240;
    int scale = 0;
    const Screenshot::Box full = expectedBox(c.width, c.height, pw, ph, scale);
    EXPECT_TRUE(showsWholePicture(display, game, full, scale, "fullscreen_" + caseName(c)));

    if (!c.windowManager) {
        // Made smaller from outside, the window shows the picture within its new size.
        const std::string id = gameWindow(display);
        ASSERT_FALSE(id.empty());
        display.tool({"xdotool", "windowsize", id, "800", "600"});
        const Screenshot::Box resized = expectedBox(800, 600, pw, ph, scale);
        EXPECT_TRUE(showsWholePicture(display, game, resized, scale, "resized_" + caseName(c)));
    }
    game.terminate();
    EXPECT_EQ(game.wait(30), 0);
    std::ifstream errors(home + "/errors.txt");
    const std::string text((std::istreambuf_iterator<char>(errors)), {});
    EXPECT_EQ(text.find("cannot open the display"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Displays, FullScreen,
                         testing::Values(FullScreenCase{1280, 960, false, true}, FullScreenCase{1280, 960, true, true},
                                         FullScreenCase{1920, 1080, false, true},
                                         FullScreenCase{1920, 1080, true, true},
                                         FullScreenCase{1280, 960, false, false},
                                         FullScreenCase{1920, 1080, true, false}),
                         [](const testing::TestParamInfo<FullScreenCase>& info) { return caseName(info.param); });

// The desktop tells the window by its class, the edition's window name.
TEST(Display, TheDesktopKnowsTheWindowByItsClass) {
    XvfbDisplay display(1280, 960, false);
    ASSERT_TRUE(display.ready());
    const std::string home = makeTempDir();
    ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    BackgroundProgram game(binDir() + "/zindra", sdlGame(display, home));
    std::string id;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((id = gameWindow(display)).empty() && game.running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(id.empty());
    const std::string className = testedEdition().windowName;
    EXPECT_EQ(display.tool({"xprop", "-id", id, "WM_CLASS"}),
              "WM_CLASS(STRING) = \"" + className + "\", \"" + className + "\"\n");
    // The icon is set just after the window is made; the renderer's set-up may make the window anew,
    // so the window is looked up again at each try.
    std::string icon;
    while ((icon = display.tool({"xprop", "-id", gameWindow(display), "_NET_WM_ICON"})).find("Icon (32 x 32)") ==
               std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(icon.find("Icon (32 x 32)"), std::string::npos) << icon;
    game.terminate();
    EXPECT_EQ(game.wait(30), 0);
}

// Counts the lines of the game's log holding `text`.
int logLines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

// Waits until the log holds `count` lines with `text`; false after 20 seconds.
bool awaitLogLines(const std::string& path, const std::string& text, int count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (logLines(path, text) < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return logLines(path, text) >= count;
}

void pressEsc(const XvfbDisplay& display) {
    display.tool({"xdotool", "keydown", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    display.tool({"xdotool", "keyup", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// In the real window Esc pauses and Esc again goes on, also after the menu bar was used: an open
// menu takes the first Esc (it closes), the next one ends the pause.
TEST(Display, EscPausesAndEscGoesOn) {
    XvfbDisplay display(1280, 960, false);
    ASSERT_TRUE(display.ready());
    const std::string home = makeTempDir();
    ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    auto env = sdlGame(display, home);
    const std::string log = home + "/log.txt";
    env["ZINDLE_LOG"] = log;
    BackgroundProgram game(binDir() + "/zindra", env);
    ASSERT_TRUE(awaitLogLines(log, "flow: title", 1));
    const char* kPaused = "enter Pause Proc";
    const char* kGoesOn = "after resAll at PauseLoop";

    pressEsc(display);
    ASSERT_TRUE(awaitLogLines(log, kPaused, 1));
    pressEsc(display);
    EXPECT_TRUE(awaitLogLines(log, kGoesOn, 1));

    pressEsc(display);
    ASSERT_TRUE(awaitLogLines(log, kPaused, 2));
    // The File menu at the picture's top left corner (2x on this desktop).
    display.tool({"xdotool", "mousemove", "30", "16", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pressEsc(display);
    EXPECT_EQ(logLines(log, kGoesOn), 1) << "the Esc that closes the menu ended the pause";
    pressEsc(display);
    EXPECT_TRUE(awaitLogLines(log, kGoesOn, 2));
    game.terminate();
    EXPECT_EQ(game.wait(30), 0);
}

// Without a display (and not headless) every program that opens a window says what to set and
// ends with a failure (the help viewer before it looks at its file).
TEST(NoDisplay, ProgramsSayWhatToSetAndFail) {
    for (const char* program : {"zindra", "frontend", "winhelp"}) {
        const std::string home = makeTempDir();
        BackgroundProgram run(binDir() + "/" + program,
                              {{"ZINDLE_HOST", ""}, {"ZINDLE_HOME", home}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                               {"SDL_VIDEODRIVER", ""}},
                              home + "/errors.txt");
        EXPECT_EQ(run.wait(60), 1) << program;
        std::ifstream errors(home + "/errors.txt");
        const std::string text((std::istreambuf_iterator<char>(errors)), {});
        EXPECT_NE(text.find("cannot open the display: set DISPLAY"), std::string::npos) << program << ": " << text;
        EXPECT_NE(text.find("ZINDLE_HOST=headless"), std::string::npos) << program << ": " << text;
    }
}

}  // namespace
