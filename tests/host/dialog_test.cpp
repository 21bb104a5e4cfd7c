/*
 * Drives the menu and dialog layer against input scripts instead of a real user. A test writes its
 * script through the fixture, opens a dialog by resource id, and then checks what the window and
 * dialog procedures stored in file-level variables. Those procedures are plain functions with no
 * fixture to write to, so the variables are their one way to report, and they need clearing
 * between tests. dialogBox blocks until a procedure calls endDialog, so scripts, posted messages
 * and timers must be in place before the call or be set up during WM_INITDIALOG.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backend.h"
#include "host/clock.h"
#include "host/dialog.h"
#include "host/menu.h"
#include "queue.h"
#include "settings.h"
#include "support/test_dir.h"

namespace {

using host::ControlKind;

// A flat list that describes a tree: Popup opens a level and EndPopup closes it, so the two
// closing entries end More and then File. Item 11 therefore sits two levels down, and finding it
// by command means searching nested popups.
constexpr host::MenuEntry kMenu[] = {
    {host::MenuEntryKind::Popup, "&File", 0},
    {host::MenuEntryKind::Item, "Go", 10},
    {host::MenuEntryKind::Separator, nullptr, 0},
    {host::MenuEntryKind::Popup, "More", 0},
    {host::MenuEntryKind::Item, "Deep", 11, host::MF_CHECKED | host::MF_GRAYED},
    {host::MenuEntryKind::EndPopup, nullptr, 0},
    {host::MenuEntryKind::EndPopup, nullptr, 0},
};
constexpr host::MenuTemplate kMenuTemplate{900, kMenu, sizeof kMenu / sizeof kMenu[0]};

// WS_GROUP starts a group that runs up to the next control carrying the flag. This makes 101 and
// 102 one set of radio buttons and 201 and 202 another, and keeps OK apart from both.
constexpr host::ControlTemplate kControls[] = {
    {ControlKind::RadioButton, 101, "a", 0, 0, 10, 10, host::WS_GROUP},
    {ControlKind::RadioButton, 102, "b", 0, 0, 10, 10, 0},
    {ControlKind::RadioButton, 201, "c", 0, 0, 10, 10, host::WS_GROUP},
    {ControlKind::RadioButton, 202, "d", 0, 0, 10, 10, 0},
    {ControlKind::Edit, 300, "", 0, 0, 10, 10, 0},
    {ControlKind::DefPushButton, host::IDOK, "OK", 0, 0, 10, 10, host::WS_GROUP},
};
constexpr host::DialogTemplate kDialog{901, "Test", 0, 0, 100, 100, kControls, sizeof kControls / sizeof kControls[0]};

std::vector<std::uint32_t> windowMessages;
std::vector<int> commands;
std::string editText;
// Written when OK is handled, so they describe the dialog as it stood just before it ended.
bool checked101 = false, checked102 = false, checked201 = false;

host::LResult windowProc(host::WindowHandle, std::uint32_t message, host::WParam, host::LParam) {
    windowMessages.push_back(message);
    return 0;
}

// Checks the first button of both groups at the start, so a later change can be told from the
// initial state. Command ids are recorded in the order they arrive, and OK ends the dialog with
// 42, a result that differs from the ids in the template and so shows that the value came from
// endDialog.
host::LResult dialogProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam) {
    if (message == host::WM_INITDIALOG) {
        host::checkRadioButton(dialog, 101, 102, 101);
        host::checkRadioButton(dialog, 201, 202, 201);
        return 1;
    }
    if (message != host::WM_COMMAND) return 0;
    // The control id is in the low 16 bits of wParam; the mask drops the notification code above
    // it.
    commands.push_back(static_cast<int>(wParam & 0xFFFF));
    if ((wParam & 0xFFFF) == host::IDOK) {
        // The controls are read before endDialog, while the dialog is still there to be asked.
        checked101 = host::isDlgButtonChecked(dialog, 101) == host::BST_CHECKED;
        checked102 = host::isDlgButtonChecked(dialog, 102) == host::BST_CHECKED;
        checked201 = host::isDlgButtonChecked(dialog, 201) == host::BST_CHECKED;
        editText = host::getDlgItemText(dialog, 300);
        host::endDialog(dialog, 42);
    }
    return 1;
}

struct Ui : ::testing::Test {
    void SetUp() override {
        host::registerMenuResource(kMenuTemplate);
        host::registerDialogResource(kDialog);
        windowMessages.clear();
        commands.clear();
    }
    // The variable is removed before the settings are reloaded; in the other order the script
    // would stay in force for the next test.
    void TearDown() override {
        unsetenv("ZINDLE_INPUT");
        host::detail::reloadSettings();
        host::detail::resetWindowState();
        host::detail::resetBackend();
    }
    // Puts a script in force and opens the owner window. The file and the variable must exist
    // before reloadSettings, and the window comes after resetWindowState so that the reset cannot
    // remove it. Clearing the messages last leaves just what arrives during the test itself. The
    // return type is void because ASSERT_TRUE needs that.
    void start(const std::string& script) {
        const std::string dir = makeTestDir("ui");
        std::ofstream(dir + "/input.txt") << script;
        setenv("ZINDLE_INPUT", (dir + "/input.txt").c_str(), 1);
        host::detail::reloadSettings();
        host::detail::resetBackend();
        host::detail::resetWindowState();
        ASSERT_TRUE(host::registerClass({"Test", windowProc, 0, 0, ""}));
        window = host::createWindow("Test", "Test", host::WS_POPUP, 0, 0, 640, 480);
        windowMessages.clear();  // WM_CREATE
    }
    host::WindowHandle window = 0;
};

}  // namespace

TEST_F(Ui, MenuFromItsTableCheckedAndGreyedByCommand) {
    start("");
    const host::MenuHandle m = host::loadMenu(0, 900);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(host::loadMenu(0, 999), 0u);
    EXPECT_EQ(host::getMenuState(m, 11), static_cast<std::int32_t>(host::MF_CHECKED | host::MF_GRAYED));
    // Both calls return the previous state of the one flag they change, not the new state: item 11
    // starts checked and greyed, so they give MF_CHECKED and then MF_GRAYED, and afterwards the
    // state is 0.
    EXPECT_EQ(host::checkMenuItem(m, 11, host::MF_UNCHECKED), static_cast<std::int32_t>(host::MF_CHECKED));
    EXPECT_EQ(host::enableMenuItem(m, 11, host::MF_ENABLED), static_cast<std::int32_t>(host::MF_GRAYED));
    EXPECT_EQ(host::getMenuState(m, 11), 0);
    EXPECT_EQ(host::checkMenuItem(m, 10, host::MF_CHECKED), 0);
    // No item has command 12, and -1 tells that apart from 0, which means the item was found
    // unchecked.
    EXPECT_EQ(host::checkMenuItem(m, 12, host::MF_CHECKED), -1);
    EXPECT_TRUE(host::setMenu(window, m));
    EXPECT_EQ(host::getMenu(window), m);
    EXPECT_TRUE(host::destroyMenu(m));
    EXPECT_EQ(host::getMenu(window), 0u);  // destroying an attached menu detaches it
    EXPECT_FALSE(host::destroyMenu(m));
}

// Radio buttons check within their group; an edit takes the script's text; posted messages reach the
// window meanwhile while input does not.
TEST_F(Ui, DialogRunsTheProcedureWithTheScriptsPresses) {
    start("0 dialog 102\n0 dialog 300 hello there\n0 dialog 1\n");
    // Both are queued before the dialog opens, so its message loop meets them together with the
    // scripted presses.
    host::postMessage(window, host::WM_USER + 5, 0, 0);
    host::detail::queueInput(host::WM_LBUTTONDOWN, 1, 0);
    EXPECT_EQ(host::dialogBox(0, 901, window, dialogProc), 42);
    // Filling the edit control leaves no entry here; just the two button presses reach the
    // procedure as commands.
    EXPECT_EQ(commands, (std::vector<int>{102, host::IDOK}));
    EXPECT_FALSE(checked101);
    EXPECT_TRUE(checked102);
    EXPECT_TRUE(checked201);  // the other group is untouched
    EXPECT_EQ(editText, "hello there");
    EXPECT_EQ(windowMessages, std::vector<std::uint32_t>{host::WM_USER + 5});
    EXPECT_EQ(host::dialogBox(0, 999, window, dialogProc), -1);
}

TEST_F(Ui, AnUnansweredDialogIsAnsweredOk) {
    // With nothing scripted the dialog still ends through the ordinary OK command, so a run
    // without a user does not hang.
    start("");
    EXPECT_EQ(host::dialogBox(0, 901, window, dialogProc), 42);
    EXPECT_EQ(commands, std::vector<int>{host::IDOK});
}

// A close request during a dialog waits until it has ended.
TEST_F(Ui, CloseWaitsForTheDialog) {
    start("0 close\n0 dialog 1\n");
    host::dialogBox(0, 901, window, dialogProc);
    EXPECT_TRUE(windowMessages.empty());
    host::Message m;
    // Takes the message from the queue without dispatching it, which is why the window procedure
    // has still seen nothing.
    ASSERT_TRUE(host::peekMessage(m));
    EXPECT_EQ(m.message, host::WM_CLOSE);
}

namespace {

std::map<host::WParam, int> timerTicks;
std::uint64_t lastTickAt = 0;

// Timer 7 every second, killed at its third tick; timer 8 every three seconds.
host::LResult timerDialogProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam) {
    if (message == host::WM_INITDIALOG) {
        host::setTimer(dialog, 7, 1000);
        host::setTimer(dialog, 8, 3000);
        return 1;
    }
    if (message == host::WM_TIMER) {
        lastTickAt = host::millis();
        // The count goes up for whichever timer fired, before the id is compared. A new map entry
        // starts at 0, so the third tick of timer 7 gives 3 and kills it, while timer 8 also
        // reaches 3 and carries on.
        if (++timerTicks[wParam] == 3 && wParam == 7) {
            EXPECT_TRUE(host::killTimer(dialog, 7));
        }
        return 1;
    }
    if (message == host::WM_COMMAND) host::endDialog(dialog, static_cast<host::LResult>(wParam & 0xFFFF));
    return 1;
}

}  // namespace

// Headless, a scripted wait keeps the dialog open while the virtual clock runs its timers.
TEST_F(Ui, DialogTimersTickOnTheClockUntilKilled) {
    start("0 dialog wait 10000\n0 dialog 1\n");
    timerTicks.clear();
    const std::uint64_t opened = host::millis();
    EXPECT_EQ(host::dialogBox(0, 901, window, timerDialogProc), host::IDOK);
    EXPECT_EQ(timerTicks[7], 3);
    EXPECT_EQ(timerTicks[8], 3);  // at 3, 6 and 9 seconds
    // Timer 7 is gone after 3 seconds, so the last tick is the third of timer 8, at 9 seconds. The
    // upper bound is the 10 second wait plus a little slack.
    EXPECT_GE(lastTickAt - opened, 9000u);
    EXPECT_LT(lastTickAt - opened, 10100u);
    EXPECT_FALSE(host::setTimer(window, 1, 100)) << "only dialogs have timers";
}
