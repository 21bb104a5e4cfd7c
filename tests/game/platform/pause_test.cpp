#include <gtest/gtest.h>

#include "host/keys.h"
#include "platform/music.h"
#include "platform_fixture.h"

namespace {

using Pause = GameWindow;

bool level3Checked = false;

// The game's window procedure, with WM_USER as a stand-in that looks at the menu and ends the pause
// the way a successful Network command would (no session can be set up here).
host::LResult probeProc(host::WindowHandle w, std::uint32_t m, host::WParam wp, host::LParam lp) {
    if (m == host::WM_USER) {
        level3Checked = host::getMenuState(host::getMenu(w), 40009) & host::MF_CHECKED;
        commandCode = static_cast<std::int16_t>(wp);
        paused = 0;
        return 0;
    }
    return mainWndProc(w, m, wp, lp);
}

void useProbeWindow() {
    host::detail::resetWindowState();
    ASSERT_TRUE(host::registerClass({"Zindle2X", probeProc, 0, 0, ""}));
    mainWindow = host::createWindow("Zindle2X", "Zindle2X", host::WS_POPUP, 0, 0, 640, 480);
}

// Ends the pause at its first step with a command (0 for the ESC key-up after its skip).
void endPauseWith(int command) {
    if (command) {
        host::postMessage(mainWindow, host::WM_COMMAND, static_cast<host::WParam>(command), 0);
    } else {
        host::postMessage(mainWindow, host::WM_KEYUP, host::VK_ESCAPE, 0);
        host::postMessage(mainWindow, host::WM_KEYUP, host::VK_ESCAPE, 0);
    }
}

}  // namespace

// The piece that was playing when the pause began is started again when it ends, unless the pause
// ended into network play; music switched off meanwhile only remembers it.
TEST_F(Pause, MusicResume) {
    struct Case { int playing, toggleMusic, endCommand, resumed, commandAfter; };
    const Case cases[] = {
        {1, 0, 40002, 1, 0},
        {0, 0, 40002, 0, 0},
        {1, 0, 40001, 1, 6},
        {1, 0, 0, 1, 0},
        {1, 1, 40002, 1, 0},  // switched off: playCdTrack remembers the piece
    };
    for (const auto& c : cases) {
        musicOn = 1;
        musicPlaying = c.playing;
        musicIndex = 7;
        musicLoop = 1;
        if (c.toggleMusic) host::postMessage(mainWindow, host::WM_COMMAND, 40033, 0);
        endPauseWith(c.endCommand);
        PauseLoop();
        EXPECT_EQ(paused, 0);
        EXPECT_EQ(musicPlaying, c.resumed) << c.endCommand;
        EXPECT_EQ(musicIndex, 7);
        EXPECT_EQ(commandCode, c.commandAfter);
        EXPECT_EQ(musicOn, c.toggleMusic ? 0 : 1);
        EXPECT_EQ(host::getMenu(mainWindow), 0u);  // the menu is gone again
        EXPECT_EQ(pauseMenu, 0u);
    }
}

TEST_F(Pause, NetworkEndDoesNotResumeTheMusic) {
    useProbeWindow();
    musicPlaying = 1;
    host::postMessage(mainWindow, host::WM_USER, 8, 0);
    PauseLoop();
    EXPECT_EQ(commandCode, 8);
    EXPECT_EQ(musicPlaying, 0);
}

TEST_F(Pause, AttachesTheMenuWithFreshChecks) {
    useProbeWindow();
    options.gameLevel = 3;
    host::postMessage(mainWindow, host::WM_USER, 0, 0);
    const int attached = traceCount("menu attach 102");
    PauseLoop();
    EXPECT_TRUE(level3Checked);
    EXPECT_EQ(traceCount("menu attach 102"), attached + 1);
    EXPECT_EQ(skipPauseKey, 1);
}
