// The dialogs in their real windows, worked as a person would: the mouse from xdotool alone (and
// the keys a key box or an edit box takes), on a 1280x960 Xvfb with and without a window manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/display_run.h"

namespace {

// How often a trace line (kind and fields) is in the trace so far.
int traceCount(const RunningProgram& p, const std::string& line) {
    const std::string text = readAll(p.tracePath), wanted = " " + line + "\n";
    int n = 0;
    for (auto at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++n;
    return n;
}

// Waits (at most 20 s) until the trace holds the line `count` times.
bool awaitTrace(const RunningProgram& p, const std::string& line, int count = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (traceCount(p, line) < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return traceCount(p, line) >= count;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

#define SKIP_WITHOUT_X_TOOLS()                                                                   \
    if (!onPath("Xvfb") || !onPath("xdotool") || !onPath("xprop")) GTEST_SKIP() << "needs Xvfb, xdotool and xprop";

// Where a dialog of `cx` x `cy` dialog units stands on the screen: centred on the picture, which
// fills `picture` (a rectangle of the 1280x960 screen), with `unit` pixels per dialog unit and a
// caption bar 32 pixels high (the interface font at twice its size).
struct Place {
    double x0, y0, unit;
    Place(double px, double py, double pw, double ph, double unit, int cx, int cy)
        : x0(px + (pw - cx * unit) / 2), y0(py + (ph - (cy * unit + 32)) / 2), unit(unit) {}
    // The screen point `dx`, `dy` pixels into the control at (x, y) of the dialog.
    std::pair<int, int> in(int x, int y, double dx, double dy) const {
        return {static_cast<int>(x0 + x * unit + dx), static_cast<int>(y0 + 32 + y * unit + dy)};
    }
    // The middle of the control at (x, y), w x h dialog units.
    std::pair<int, int> middle(int x, int y, int w, int h) const { return in(x, y, w * unit / 2, h * unit / 2); }
};

// The front end's 640x400 frame is shown twice as large (1280x800) in the middle of the screen.
Place frontDialog(int cx, int cy) { return Place(0, 80, 1280, 800, 2 * 800 / 480.0, cx, cy); }
// The game's 640x480 picture fills the screen.
Place gameDialog(int cx, int cy) { return Place(0, 0, 1280, 960, 4, cx, cy); }

// A person looks at what came up before clicking on it.
// A port of this test process's own, so that the editions' copies of a test can run side by side.
int processPort(int salt) { return 20000 + (getpid() * 13 + salt * 7919) % 30000; }

void look() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }

void click(const XvfbDisplay& display, std::pair<int, int> at) {
    display.tool({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    display.tool({"xdotool", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void key(const XvfbDisplay& display, const std::string& name) {
    display.tool({"xdotool", "key", name});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

std::string registryValue(const std::string& home, const std::string& name) {
    const std::string text = readAll(home + "/registry.reg"), at = "\"" + name + "\"=";
    const auto p = text.find(at);
    return p == std::string::npos ? "" : text.substr(p + at.size(), text.find('\n', p) - p - at.size());
}

class DialogMouse : public testing::TestWithParam<bool> {};

// The front end's Option dialog by the mouse: a click on a key box gives it the next key, a click
// toggles a check box, presses OK (which saves) and Cancel, and closes the box that tells of a key
// given twice; the program ends in order on SIGTERM with the dialog open. Its window shows its icon.
TEST_P(DialogMouse, TheFrontEndsOptionDialogAnswersClicks) {
    SKIP_WITHOUT_X_TOOLS();
    XvfbDisplay display(1280, 960, GetParam());
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    const std::string home = makeTempDir();
    ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    RunningProgram front = startOnDisplay(display, binDir() + "/frontend", {{"ZINDLE_HOME", home}});
    ASSERT_TRUE(awaitTrace(front, "dialog 127"));  // after the logo
    look();
    const std::string window = display.tool({"xdotool", "search", "--pid", std::to_string(front.pid)});
    EXPECT_NE(display.tool({"xprop", "-id", window.substr(0, window.find('\n')), "_NET_WM_ICON"}).find("Icon (32 x 32)"),
              std::string::npos);
    const Place menu = frontDialog(278, 155), options = frontDialog(381, 136), box = frontDialog(200, 60);
    const auto optionButton = menu.middle(196, 65, 72, 20);

    click(display, optionButton);
    ASSERT_TRUE(awaitTrace(front, "dialog 128"));
    look();
    click(display, options.middle(31, 50, 40, 12));  // player 1's Left
    key(display, "a");
    EXPECT_TRUE(awaitTrace(front, "control 1010 \"A\""));
    click(display, options.in(284, 76, 16, 16));  // "Sound Effect", on its box
    click(display, options.middle(74, 50, 40, 12));  // player 1's Right gets the fire key too
    key(display, "space");
    EXPECT_TRUE(awaitTrace(front, "control 1012 \"Space\""));
    click(display, options.middle(300, 8, 60, 14));  // OK
    EXPECT_TRUE(awaitTrace(front, "box \"ZINDLE 2X ERROR\" \"Same key has been assigned somewhere.\""));
    look();
    click(display, box.middle(75, 40, 50, 14));  // the box's OK
    // The key goes to the Option dialog again only once the box is gone.
    click(display, options.middle(74, 50, 40, 12));
    key(display, "r");
    EXPECT_TRUE(awaitTrace(front, "control 1012 \"R\"")) << "the box did not close, or Right took no click";
    click(display, options.middle(300, 8, 60, 14));
    ASSERT_TRUE(awaitTrace(front, "dialog-end 128 0"));
    EXPECT_EQ(registryValue(home, "OPT_LEFT1"), "dword:00000041");
    EXPECT_EQ(registryValue(home, "OPT_RIGHT1"), "dword:00000052");
    EXPECT_EQ(registryValue(home, "OPT_SOUND"), "dword:00000000");

    // Cancel closes it and keeps what the registry holds.
    click(display, optionButton);
    ASSERT_TRUE(awaitTrace(front, "dialog 128", 2));
    look();
    click(display, options.in(284, 76, 16, 16));
    click(display, options.middle(300, 44, 60, 14));  // Cancel
    EXPECT_TRUE(awaitTrace(front, "dialog-end 128 0", 2));
    EXPECT_EQ(registryValue(home, "OPT_SOUND"), "dword:00000000");

    click(display, optionButton);
    ASSERT_TRUE(awaitTrace(front, "dialog 128", 3));
    const auto run = stopProgram(front, 5);
    EXPECT_EQ(run.exitCode, 0) << "SIGTERM did not end the front end with its Option dialog open";
    EXPECT_TRUE(run.hasLine("dialog-end 127 0"));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DialogMouse, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

// The game's network dialogs (reached from the pause menu of the editions that list Network) by the
// mouse: a click on OK, on "Create Session", and a name typed whole into dialog 105's edit box, which
// has the keyboard when it opens.
TEST(Display, TheNetworkDialogsAnswerClicksAndTakeTypedNames) {
    if (!testedEdition().menuHasNetwork) GTEST_SKIP() << "this edition's pause menu has no Network";
    SKIP_WITHOUT_X_TOOLS();
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox" : "bare");
        XvfbDisplay display(1280, 960, windowManager);
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        const std::string home = makeTempDir();
        ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
        RunningProgram game = startOnDisplay(display, binDir() + "/zindra",
                                             {{"ZINDLE_HOME", home}, {"ZINDLE_DPLAY_ADDRESS", "127.0.0.1:" + std::to_string(processPort(1))}});
        ASSERT_TRUE(awaitTrace(game, "log flow: title"));
        look();
        display.tool({"xdotool", "keydown", "Escape"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        display.tool({"xdotool", "keyup", "Escape"});
        ASSERT_TRUE(awaitTrace(game, "log enter Pause Proc"));
        look();
        click(display, {30, 16});   // File, at the picture's top left corner
        click(display, {60, 118});  // its third item, Network
        ASSERT_TRUE(awaitTrace(game, "dialog 103"));
        look();
        const Place servers = gameDialog(187, 93), sessions = gameDialog(187, 93), name = gameDialog(142, 49);
        click(display, servers.middle(41, 72, 50, 14));  // OK
        EXPECT_TRUE(awaitTrace(game, "dialog-end 103 1"));
        ASSERT_TRUE(awaitTrace(game, "dialog 104"));
        // The connection asks for the host's address over the session list, filled in from
        // ZINDLE_DPLAY_ADDRESS; its OK is the default button.
        ASSERT_TRUE(awaitTrace(game, "dialog 28673"));
        look();
        display.tool({"xdotool", "key", "Return"});
        EXPECT_TRUE(awaitTrace(game, "dialog-end 28673 1"));
        look();
        click(display, sessions.middle(15, 72, 50, 14));  // Create Session
        ASSERT_TRUE(awaitTrace(game, "dialog 105"));
        look();
        display.tool({"xdotool", "type", "--delay", "60", "alpha"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        click(display, name.middle(14, 28, 50, 14));  // OK
        EXPECT_TRUE(awaitTrace(game, "control 1001 \"alpha\""));
        EXPECT_TRUE(awaitTrace(game, "dialog-end 105 1"));
        const auto run = stopProgram(game, 10);
        EXPECT_EQ(run.exitCode, 0);
    }
}

}  // namespace

namespace {

// The box that tells of the other player leaving a network game, in the edition's words (Japanese in
// the "2" edition, drawn in real glyphs), and SIGTERM with it open: the game ends in order.
TEST(Display, TheGameEndsInOrderOnSigtermWithABoxOpen) {
    SKIP_WITHOUT_X_TOOLS();
    XvfbDisplay display(1280, 960, false);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    const std::string home = makeTempDir(), address = "127.0.0.1:" + std::to_string(processPort(2));
    ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    RunningProgram game = startOnDisplay(display, binDir() + "/zindra",
                                         {{"ZINDLE_HOME", home}, {"ZINDLE_LOBBY", "create"}, {"ZINDLE_LOBBY_ADDRESS", address},
                                          {"ZINDLE_LOBBY_SESSION", "box"}, {"ZINDLE_LOBBY_PLAYER", "p"}},
                                         {"lobby"});
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The other machine plays a few seconds and leaves.
    const auto peer = runProgram("netpeer", {}, {"--role", "join", "--address", address, "--seconds", "6"}, 60);
    EXPECT_EQ(peer.exitCode, 0);
    const std::string text = testedEdition().networkLostText;
    ASSERT_TRUE(awaitTrace(game, std::string("box \"") + testedEdition().windowName + "\" \"" + text + "\""));
    look();
    if (!screenshotDir().empty()) display.screenshot().writePng(screenshotDir() + "/network_lost_box.png");
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    const auto run = stopProgram(game, 5);
    EXPECT_EQ(run.exitCode, 0) << "SIGTERM did not end the game with its box open";
    // A text beyond Latin-1 brings the Japanese face into the dialogs' font.
    EXPECT_EQ(run.linesOf("dialog-font").size(), ascii ? 0u : 1u);
}

}  // namespace
