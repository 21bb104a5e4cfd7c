#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/keys.h"
#include "netplay/session.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/window_proc.h"
#include "platform_fixture.h"

namespace {

using Input = GameWindow;

host::JoyState joy(int x, int y, std::initializer_list<int> buttons) {
    host::JoyState s{};
    s.x = x;
    s.y = y;
    for (int b : buttons) s.buttons[b] = 0x80;
    return s;
}

}  // namespace

// The last mapped key found down wins: fire over down over up over right over left.
TEST_F(Input, KeyPrecedence) {
    struct Case {
        std::vector<int> keys;
        int code1, command, code2, seen;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{host::VK_LEFT}, 2, 2, 0, 1},
        {{host::VK_LEFT, host::VK_SPACE}, 1, 1, 0, 1},
        {{host::VK_LEFT, host::VK_RIGHT}, 3, 3, 0, 1},
        {{host::VK_UP, host::VK_DOWN}, 5, 5, 0, 1},
        {{host::VK_RIGHT, host::VK_UP}, 4, 4, 0, 1},
        {{0x61}, 0, 0, 2, 1},                        // player 2's keypad 1: no command word
        {{0x60, 0x65, host::VK_DOWN}, 5, 5, 1, 1},    // both players at once
        {{'A'}, 0, 0, 0, 0},                         // not a key of sets 0 and 1
    };
    for (const auto& c : cases) {
        for (int k : c.keys) holdKeys({k});
        EXPECT_EQ(pollInput(1), c.seen);
        EXPECT_EQ(players[0].inputCode, c.code1);
        EXPECT_EQ(commandCode, c.command);
        EXPECT_EQ(players[1].inputCode, c.code2);
        for (int k : c.keys) releaseKeys({k});
    }
    // Mode 0 maps no keys.
    holdKeys({host::VK_SPACE});
    EXPECT_EQ(pollInput(0), 0);
    EXPECT_EQ(commandCode, 0);
    EXPECT_EQ(players[0].inputCode, 0);
}

TEST_F(Input, KeySetFourReadsNoKeysButJoystickContinues) {
    options.keys[0].keySet = 4;
    holdKeys({host::VK_SPACE, host::VK_LEFT});
    EXPECT_EQ(pollInput(1), 0);
    EXPECT_EQ(players[0].inputCode, 0);
    continueOffer = 1;
    holdKeys({host::VK_RETURN});
    pollInput(1);
    EXPECT_EQ(players[0].inputCode, 0);  // ENTER is player 1's too
    players[0].inputCode = 0;
    applyJoystickState(0, joy(-1000, 0, {0}));
    EXPECT_EQ(players[0].inputCode, 11);
}

// Player 1 on the mouse: the left button is its fire key, held from a press until the next frame is
// drawn or while the button stays down. A keyboard player's click leaves the codes of a keyed poll 0.
TEST_F(Input, MouseButtonIsTheMousePlayersFireKey) {
    const auto click = [] {
        mainWndProc(mainWindow, host::WM_LBUTTONDOWN, 1, 0);
        mainWndProc(mainWindow, host::WM_LBUTTONUP, 0, 0);
    };
    const auto expectFire = [](bool fire, const char* when) {
        EXPECT_EQ(pollInput(1), fire ? 1 : 0) << when;
        EXPECT_EQ(players[0].inputCode, fire ? 1 : 0) << when;
        EXPECT_EQ(commandCode, fire ? 1 : 0) << when;
    };
    options.keys[0].keySet = 4;
    click();
    expectFire(true, "the poll after a click");
    expectFire(true, "a later poll of the same frame's wait");
    flipScreen();
    expectFire(false, "the next frame");
    mainWndProc(mainWindow, host::WM_LBUTTONDOWN, 1, 0);
    flipScreen();
    expectFire(true, "the button held over a frame");
    mainWndProc(mainWindow, host::WM_LBUTTONUP, 0, 0);
    flipScreen();
    expectFire(false, "let go");
    paused = 1;
    click();
    paused = 0;
    expectFire(false, "a click on the pause menu");

    options.keys[0].keySet = 0;
    click();
    expectFire(false, "a keyboard player's click");
    flipScreen();
}

// ENTER gives 11 once per press while a continue is offered; a press held over from an earlier offer
// is not a new press.
TEST_F(Input, ContinueKeyLatch) {
    continueOffer = 1;
    holdKeys({host::VK_RETURN});
    EXPECT_EQ(pollInput(1), 1);
    EXPECT_EQ(players[0].inputCode, 11);
    pollInput(1);
    EXPECT_EQ(players[0].inputCode, 0);  // still held
    continueOffer = 0;                   // the offer ends with ENTER held
    pollInput(1);
    releaseKeys({host::VK_RETURN});
    pollInput(1);
    continueOffer = 1;
    holdKeys({host::VK_RETURN});
    pollInput(1);
    EXPECT_EQ(players[0].inputCode, 0);  // the latch was left set
    releaseKeys({host::VK_RETURN});
    pollInput(1);
    holdKeys({host::VK_RETURN});
    pollInput(1);
    EXPECT_EQ(players[0].inputCode, 11);
    releaseKeys({host::VK_RETURN});
    // With a network peer ENTER does nothing.
    peerPresent = 1;
    holdKeys({host::VK_RETURN});
    pollInput(1);
    EXPECT_EQ(players[0].inputCode, 0);
    peerPresent = 0;
}

// The joystick presses the player's own keys; its buttons fire, or give 11 during a continue offer.
TEST_F(Input, JoystickPressesThePlayersKeys) {
    options.keys[1] = KeyBinding{3, 78, 74, 76, 75, 77};
    struct Case {
        int joystick;
        host::JoyState state;
        int play, offer;
        std::vector<int> pressed;
        int code;  // the player's inputCode afterwards
    };
    const Case cases[] = {
        {0, joy(-1000, -1000, {}), 0, 0, {host::VK_LEFT, host::VK_UP}, 0},
        {0, joy(1000, 1000, {}), 0, 0, {host::VK_RIGHT, host::VK_DOWN}, 0},
        {0, joy(0, 0, {3}), 0, 0, {host::VK_SPACE}, 0},
        {0, joy(0, 0, {4}), 0, 0, {}, 0},  // only buttons 0 to 3 fire
        {0, joy(0, 0, {2}), 0, 1, {}, 11},
        {1, joy(-1000, 0, {1}), 0, 0, {74, 78}, 0},
        {1, joy(0, 0, {8}), 0, 0, {78}, 0},                                 // outside play: fire
        {1, joy(0, 0, {8}), 1, 0, {host::VK_ESCAPE, host::VK_PAUSE}, 0},  // in play: the pause
    };
    for (const auto& c : cases) {
        std::memset(keyState, 0, sizeof keyState);
        std::memset(joyButtonLatch, 0, sizeof joyButtonLatch);
        joyPauseLatch = 0;
        gamePlaying = c.play;
        continueOffer = c.offer;
        players[c.joystick].inputCode = 0;
        applyJoystickState(c.joystick, c.state);
        std::vector<int> pressed;
        for (int k = 0; k < 256; ++k) {
            if (keyState[0][k] & 0x80) pressed.push_back(k);
        }
        std::vector<int> want = c.pressed;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(pressed, want);
        EXPECT_EQ(players[c.joystick].inputCode, c.code);
    }
    // Pushed left and up, the mapping then gives up (tested after left).
    std::memset(keyState, 0, sizeof keyState);
    gamePlaying = continueOffer = 0;
    applyJoystickState(0, joy(-1000, -1000, {}));
    EXPECT_TRUE(isKeyDown(host::VK_LEFT) && isKeyDown(host::VK_UP));
}

TEST_F(Input, PauseButtonThatEndedAPauseIsIgnoredUntilLetGo) {
    gamePlaying = 1;
    applyJoystickState(0, joy(0, 0, {8}));
    EXPECT_EQ(joyPausePressed, 1);
    joyPausePressed = 0;
    applyJoystickState(0, joy(0, 0, {}));
    applyJoystickState(0, joy(0, 0, {8}));  // a new press ends the pause...
    EXPECT_EQ(joyPausePressed, 1);
    ignoreHeldJoyPauseButtons();
    std::memset(keyState, 0, sizeof keyState);
    applyJoystickState(0, joy(0, 0, {8}));  // ...and still held it does not pause again
    EXPECT_FALSE(isKeyDown(host::VK_ESCAPE));
    applyJoystickState(0, joy(0, 0, {}));
    applyJoystickState(0, joy(0, 0, {8}));
    EXPECT_TRUE(isKeyDown(host::VK_ESCAPE));
}

// ESC pauses; ESC still held when the pause ends only clears the skip; held once more it pauses again.
TEST_F(Input, EscapeHeldOverAPauseDoesNotPauseAtOnce) {
    auto unpauseSoon = [this] {
        host::postMessage(mainWindow, host::WM_NULL, 0, 0);  // taken by the poll itself
        host::postMessage(mainWindow, host::WM_COMMAND, 40002, 0);
    };
    const int pausesBefore = traceCount("enter Pause Proc");
    holdKeys({host::VK_ESCAPE});
    unpauseSoon();
    pollInput(1);
    EXPECT_EQ(traceCount("enter Pause Proc"), pausesBefore + 1);
    EXPECT_EQ(skipPauseKey, 1);
    pollInput(1);  // only clears the skip
    EXPECT_EQ(skipPauseKey, 0);
    EXPECT_EQ(traceCount("enter Pause Proc"), pausesBefore + 1);
    unpauseSoon();
    pollInput(1);
    EXPECT_EQ(traceCount("enter Pause Proc"), pausesBefore + 2);
}
