/*
 * Feeds messages to the game's window procedure and checks what they leave behind. Menu adds a
 * loaded pause menu to the GameWindow fixture; commands go in through sendCommand, while clicks,
 * keys and typed characters are passed to mainWndProc directly. Results are read from the game's
 * globals, the menu's check marks and gray states, and counts of trace lines. The globals keep
 * their values from one case to the next, so loops set up again what a case depends on. The last
 * test needs no window and compares the menu tables with kEditions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "host/dialog.h"
#include "host/keys.h"
#include "host/menu.h"
#include "platform/edition.h"
#include "platform/music.h"
#include "platform_fixture.h"

namespace {

struct Menu : GameWindow {
    void SetUp() override {
        GameWindow::SetUp();
        // pauseMenu is the game's own global, so the check marks the commands set land in the menu
        // the tests read. The base fixture is set up first and taken down last.
        pauseMenu = host::loadMenu(0, 102);
        ASSERT_NE(pauseMenu, 0u);
    }
    void TearDown() override {
        host::destroyMenu(pauseMenu);
        pauseMenu = 0;
        GameWindow::TearDown();
    }
    bool isChecked(int id) const { return host::getMenuState(pauseMenu, id) & host::MF_CHECKED; }
    bool isGrayed(int id) const { return host::getMenuState(pauseMenu, id) & host::MF_GRAYED; }
    // The checked items among the ids of a group.
    std::set<int> checkedOf(int first, int last) const {
        std::set<int> out;
        for (int id = first; id <= last; ++id) {
            if (isChecked(id)) out.insert(id);
        }
        return out;
    }
};

// Calls the procedure directly instead of posting, so the command has been carried out when this
// returns.
void sendCommand(std::uint32_t id) { mainWndProc(mainWindow, host::WM_COMMAND, id, 0); }

}  // namespace

TEST_F(Menu, CommandsSetTheOptionAndItsCheckMark) {
    struct Case {
        int command;
        std::function<int()> field;
        int value;
        int first, last;  // the group of check marks
    };
    // In most groups the value is the item's place counted from 1: 40022 in the group from 40018
    // gives 5. The resolution pair is the exception, with 1 for its first item and 0 for its
    // second.
    const Case cases[] = {
        {40009, [] { return options.gameLevel; }, 3, 40007, 40009},
        {40007, [] { return options.gameLevel; }, 1, 40007, 40009},
        {40014, [] { return options.creditsSetting; }, 4, 40011, 40014},
        {40015, [] { return options.matchPoint; }, 1, 40015, 40017},
        {40022, [] { return options.handicap1P; }, 5, 40018, 40022},
        {40023, [] { return options.handicap2P; }, 1, 40023, 40027},
        {40028, [] { return options.gameMode; }, 1, 40028, 40029},
        {40029, [] { return options.gameMode; }, 2, 40028, 40029},
        {40035, [] { return options.resolution640; }, 0, 40034, 40035},
        {40034, [] { return options.resolution640; }, 1, 40034, 40035},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        sendCommand(c.command);
        EXPECT_EQ(c.field(), c.value);
        // Comparing the whole set also proves that the group's former mark was taken away.
        EXPECT_EQ(checkedOf(c.first, c.last), std::set<int>{c.command});
        // Setting an option is not a flow command: no command word is left and no pause begins.
        EXPECT_EQ(commandCode, 0);
        EXPECT_EQ(paused, 0);
    }
    EXPECT_EQ(traceCount("\"Please restart game.\""), 2);
    // A value out of every group's range checks nothing.
    options.gameLevel = 7;
    checkLevelMenu();
    EXPECT_TRUE(checkedOf(40007, 40009).empty());
}

TEST_F(Menu, CreditsFollowTheOptionOnlyDuringTheAttractCycle) {
    struct Case { int command, attract, creditsBefore, creditsAfter; };
    // The settings 1 to 4 stand for 1, 3, 6 and 9 credits. Outside the attract cycle the setting
    // changes but the credits in hand stay, as in the last two cases.
    const Case cases[] = {
        {40011, 1, 0, 1}, {40012, 1, 0, 3}, {40013, 1, 0, 6}, {40014, 1, 0, 9},
        {40014, 0, 2, 2}, {40011, 0, 5, 5},
    };
    for (const auto& c : cases) {
        attractMode = c.attract;
        credits = static_cast<std::int16_t>(c.creditsBefore);
        sendCommand(c.command);
        EXPECT_EQ(credits, c.creditsAfter) << c.command << " attract " << c.attract;
    }
    // Reset to defaults follows the same rule: 3 credits setting gives 6.
    attractMode = 1;
    // Moved off the default first, so that the return to 2 can be seen.
    options.gameLevel = 3;
    sendCommand(40005);
    EXPECT_EQ(options.gameLevel, 2);
    EXPECT_EQ(credits, 6);
    EXPECT_EQ(checkedOf(40007, 40009), std::set<int>{40008});
}

TEST_F(Menu, FileCommandsEndThePauseWithTheirCommandWord) {
    struct Case { int command, commandCode, inputSeen; };
    // 40002 ends the pause without leaving a command word, so commandCode alone does not show that
    // a command came.
    const Case cases[] = {{40001, 6, 1}, {40002, 0, 1}, {40004, 9, 1}, {40003, 0, 0}};
    for (const auto& c : cases) {
        // Set again for each case, as most of the commands clear paused and some leave a command
        // word.
        paused = 1;
        commandCode = 0;
        musicPlaying = 1;
        sendCommand(c.command);
        EXPECT_EQ(commandCode, c.commandCode) << c.command;
        // Not reset in the loop: 40003 comes after cases that leave 1, so the command itself must
        // bring it to 0.
        EXPECT_EQ(inputSeen, c.inputSeen) << c.command;
        // Network cannot be set up here: its box shows and the pause goes on.
        EXPECT_EQ(paused, c.command == 40003 ? 1 : 0) << c.command;
    }
    EXPECT_EQ(traceCount("\"Abort Network play initialize\""), 1);
    // Return to Demonstration also stops the CD.
    musicPlaying = 1;
    sendCommand(40004);
    EXPECT_EQ(musicPlaying, 0);
}

TEST_F(Menu, FileItemsFollowTheFlowsFlags) {
    // menuGameStart 0 grays 40001, while menuReturnToDemo 1 leaves 40004 open.
    attractMode = 1;
    menuGameStart = 0;
    menuReturnToDemo = 1;
    updateFileMenuItems();
    EXPECT_FALSE(isGrayed(40005));
    EXPECT_TRUE(isGrayed(40001));
    EXPECT_FALSE(isGrayed(40004));
    EXPECT_FALSE(isGrayed(40002));
    // The two differ on purpose; equal values would not show the sound and music marks being
    // swapped.
    soundOn = 0;
    musicOn = 1;
    checkSoundMenu();
    EXPECT_FALSE(isChecked(40032));
    EXPECT_TRUE(isChecked(40033));
}

TEST_F(Menu, ClicksFireOnlyOutsideThePause) {
    mainWndProc(mainWindow, host::WM_LBUTTONDOWN, 1, 0);
    EXPECT_EQ(commandCode, 1);
    EXPECT_EQ(players[0].inputCode, 1);
    // Both results of the first click are cleared, so the zeros below prove that the click during
    // the pause wrote nothing.
    commandCode = 0;
    players[0].inputCode = 0;
    paused = 1;
    mainWndProc(mainWindow, host::WM_LBUTTONDOWN, 1, 0);
    EXPECT_EQ(commandCode, 0);
    EXPECT_EQ(players[0].inputCode, 0);
}

TEST_F(Menu, EscapeKeyUpFirstClearsTheSkipThenEndsThePause) {
    paused = 1;
    // While this is set, the next key-up is spent on clearing it and the pause goes on; only the
    // one after that ends it. The second key-up uses the other key, which serves as well.
    skipPauseKey = 1;
    mainWndProc(mainWindow, host::WM_KEYUP, host::VK_ESCAPE, 0);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(skipPauseKey, 0);
    mainWndProc(mainWindow, host::WM_KEYUP, host::VK_PAUSE, 0);
    EXPECT_EQ(paused, 0);
}

TEST_F(Menu, TypedWordsToggleTheAimGuides) {
    struct Case { const char* typed; int guide1, guide2; };
    // Only the last characters typed matter, in either case, so a word may follow other letters.
    // Each completed word flips its guide, which is why typing one twice ends at 0.
    const Case cases[] = {
        {"lxnrp3", 1, 0},
        {"abcdefglxnrp3", 1, 0},
        {"LxNrP3", 1, 0},
        {"ROEOB3", 0, 1},
        {"lxnrp3lxnrp3", 0, 0},
        {"lxnrp", 0, 0},
        {"lxnrp3roeob3", 1, 1},
    };
    for (const auto& c : cases) {
        // The typed characters are remembered between messages; without this the end of one case
        // could form a word with the start of the next.
        std::memset(typedChars, 0, sizeof typedChars);
        typedCount = 0;
        // The guides toggle, so each case must start with them off.
        aimGuide1P = aimGuide2P = 0;
        players[0].aimGuide = players[1].aimGuide = 0;
        // The cast keeps a character above 127 from being sign-extended into a huge message
        // parameter.
        for (const char* p = c.typed; *p; ++p) mainWndProc(mainWindow, host::WM_CHAR, static_cast<unsigned char>(*p), 0);
        EXPECT_EQ(aimGuide1P, c.guide1) << c.typed;
        EXPECT_EQ(aimGuide2P, c.guide2) << c.typed;
        EXPECT_EQ(players[0].aimGuide, c.guide1) << c.typed;
        EXPECT_EQ(players[1].aimGuide, c.guide2) << c.typed;
    }
}

// The key-configuration dialog: what it shows at opening, and what OK and Cancel leave behind.
TEST_F(Menu, KeyConfigurationOkAndCancel) {
    // Key codes for both players that differ from the defaults; 65 for player 1's left shows
    // whether these were taken over.
    setRegistry({{"OPT_FIRE1", 17}, {"OPT_LEFT1", 65}, {"OPT_RIGHT1", 68}, {"OPT_UP1", 87}, {"OPT_DOWN1", 83},
                 {"OPT_FIRE2", 96}, {"OPT_LEFT2", 97}, {"OPT_RIGHT2", 99}, {"OPT_UP2", 101}, {"OPT_DOWN2", 98}});
    struct Case {
        const char* script;  // the controls pressed
        int set1, set2, chosen, player;
        int left1;
    };
    // The last line of each script presses 1 (OK) or 2 (Cancel). In the first case 1003 gives
    // player 1 key set 2, and OK keeps it along with the stored left key, 65. In the last case the
    // same choice is cancelled, so key set 0 and the default left key, 37, remain.
    const Case cases[] = {
        {"0 dialog 1003\n0 dialog 1\n", 2, 1, 0, 0, 65},
        {"0 dialog 1006\n0 dialog 1004\n0 dialog 1\n", 0, 3, 1, 0, 65},
        // Player 2 takes the joystick from player 1, who goes back to key set 0.
        {"0 dialog 1004\n0 dialog 1007\n0 dialog 1\n", 0, 1, 1, 1, 65},
        {"0 dialog 1003\n0 dialog 2\n", 0, 1, 0, 0, 37},  // Cancel changes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this, what one case accepted with OK would be the starting point of the next.
        resetOptions();
        // The presses must be waiting before the command is sent, because the dialog has opened
        // and closed by the time sendCommand returns.
        setInputScript(c.script);
        // The trace runs on through all cases, so the opening is counted as a difference.
        const int opened = traceCount("dialog 107");
        sendCommand(40036);
        EXPECT_EQ(traceCount("dialog 107"), opened + 1);
        EXPECT_EQ(options.keys[0].keySet, c.set1);
        EXPECT_EQ(options.keys[1].keySet, c.set2);
        EXPECT_EQ(options.joystickChosen, c.chosen);
        EXPECT_EQ(options.joystickPlayer, c.player);
        EXPECT_EQ(options.keys[0].left, c.left1);
    }
}

TEST_F(Menu, AboutBoxFollowsTheDisplayWidth) {
    // A width of 640 brings up dialog 106, a width of 320 dialog 113.
    displayRect = host::Rect{0, 0, 640, 480};
    sendCommand(40031);
    EXPECT_EQ(traceCount("dialog 106"), 1);
    displayRect = host::Rect{0, 0, 320, 240};
    sendCommand(40031);
    EXPECT_EQ(traceCount("dialog 113"), 1);
}

// Menu 102 of every edition: the commands each lists, and the texts that differ.
TEST(PauseMenuTable, EveryEdition) {
    for (int e = 0; e < 3; ++e) {
        const host::MenuTemplate& t = pauseMenuResource(e);
        EXPECT_EQ(t.id, 102);
        std::set<int> ids;
        std::set<std::string> texts;
        // Counts open popups. Below zero an end has come without its popup; above zero after the
        // loop, a popup was never closed.
        int depth = 0;
        for (std::size_t i = 0; i < t.count; ++i) {
            const auto& entry = t.entries[i];
            if (entry.kind == host::MenuEntryKind::Popup) ++depth;
            if (entry.kind == host::MenuEntryKind::EndPopup) --depth;
            if (entry.kind == host::MenuEntryKind::Item) ids.insert(entry.id);
            // Not every entry need have a text, and a string cannot be built from null.
            if (entry.text) texts.insert(entry.text);
            EXPECT_GE(depth, 0);
        }
        EXPECT_EQ(depth, 0) << e;
        std::set<int> want;
        for (int id = 40001; id <= 40035; ++id) {
            // 40010 and 40030 are in no edition's menu, and 40003, the network item, only where
            // the edition has one: 33 commands with it, 32 without.
            if (id != 40010 && id != 40030 && (id != 40003 || kEditions[e].menuHasNetwork)) want.insert(id);
        }
        EXPECT_EQ(ids, want) << e;
        EXPECT_TRUE(texts.count(kEditions[e].restartItemText)) << e;
        EXPECT_TRUE(texts.count(kEditions[e].handicap2PText)) << e;
        EXPECT_TRUE(texts.count(kEditions[e].aboutItemText)) << e;
        EXPECT_TRUE(texts.count("(640\u00d7480)")) << e;
    }
    EXPECT_TRUE(kEditions[2].menuHasNetwork);
}
