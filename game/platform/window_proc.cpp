#include "platform/window_proc.h"

#include <cstring>

#include "host/dialog.h"
#include "host/keys.h"
#include "host/menu.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/pause.h"
#include "platform/startup.h"
#include "play/player_record.h"

char typedChars[6] = {};
std::int32_t typedCount = 0;
std::int32_t aimGuide1P = 0;
std::int32_t aimGuide2P = 0;
std::int32_t menuGameStart = 0;
std::int32_t menuNetwork = 0;
std::int32_t menuReturnToDemo = 0;
std::int32_t mouseX = 0;
std::uint32_t mouseMoves = 0;

namespace {

// Clears a group's marks, then checks the one item `first + value - 1` when value is in 1..count.
void checkGroup(std::uint32_t first, int count, int value) {
    // The ids of a group must follow each other without gaps. With first 40011, count 4 and value
    // 3, the items 40011 to 40014 are cleared and 40013 is checked; a value of 0 leaves the whole
    // group unmarked.
    for (int i = 0; i < count; ++i) host::checkMenuItem(pauseMenu, first + i, host::MF_UNCHECKED);
    if (value >= 1 && value <= count) host::checkMenuItem(pauseMenu, first + value - 1, host::MF_CHECKED);
}

void enableItem(std::uint32_t id, std::int32_t on) {
    host::enableMenuItem(pauseMenu, id, on ? host::MF_ENABLED : host::MF_GRAYED);
}

void unpause() { paused = 0; }
void markInput() { inputSeen = 1; }

// While the attract cycle runs, the credits follow the option at once: 1, 3, 6 or 9.
void applyCreditsSetting() {
    if (!attractMode) return;
    // Settings 1 to 4 give 0, 3, 6 and 9, and the line below raises the 0 to 1, so the lowest
    // setting still leaves one credit.
    const int c = (options.creditsSetting - 1) * 3;
    credits = static_cast<std::int16_t>(c < 1 ? 1 : c);
}

// dialogBox comes back only once the dialog has ended, so the second destroyImeWindow also covers
// an IME window made while it was up.
void runDialog(int id, host::DialogProc proc) {
    destroyImeWindow();
    host::dialogBox(appInstance, id, mainWindow, proc);
    destroyImeWindow();
}

}  // namespace

void setFileMenu(const FileMenuState& state) {
    // The flags must be stored before updateFileMenuItems runs, since it reads the globals and not
    // `state`.
    menuGameStart = state.gameStart;
    menuNetwork = state.network;
    menuReturnToDemo = state.returnToDemo;
    attractMode = state.attract;
    updateFileMenuItems();
}

void updateFileMenuItems() {
    // With no menu yet the flags simply keep their values, and a later call applies them.
    if (!pauseMenu) return;
    enableItem(CMD_RESET_OPTIONS, attractMode);
    enableItem(CMD_GAME_START, menuGameStart);
    enableItem(CMD_NETWORK, menuNetwork);
    enableItem(CMD_RETURN_TO_DEMO, menuReturnToDemo);
    enableItem(CMD_UNPAUSE, 1);
}

void checkGameModeMenu() {
    host::checkMenuItem(pauseMenu, CMD_GAME_MODE_1, host::MF_UNCHECKED);
    host::checkMenuItem(pauseMenu, CMD_GAME_MODE_1 + 1, host::MF_UNCHECKED);
    // A mode other than 1 marks the second item, so unlike checkGroup this always leaves one item
    // checked.
    host::checkMenuItem(pauseMenu, options.gameMode == 1 ? CMD_GAME_MODE_1 : CMD_GAME_MODE_1 + 1, host::MF_CHECKED);
}

void checkLevelMenu() { checkGroup(CMD_LEVEL_EASY, 3, options.gameLevel); }
void checkCreditsMenu() { checkGroup(CMD_CREDITS_1, 4, options.creditsSetting); }
void checkMatchPointMenu() { checkGroup(CMD_MATCH_POINT_1, 3, options.matchPoint); }
void checkHandicap1PMenu() { checkGroup(CMD_HANDICAP_1P, 5, options.handicap1P); }
void checkHandicap2PMenu() { checkGroup(CMD_HANDICAP_2P, 5, options.handicap2P); }

void checkSoundMenu() {
    host::checkMenuItem(pauseMenu, CMD_SOUND, soundOn ? host::MF_CHECKED : host::MF_UNCHECKED);
    host::checkMenuItem(pauseMenu, CMD_MUSIC, musicOn ? host::MF_CHECKED : host::MF_UNCHECKED);
    host::checkMenuItem(pauseMenu, CMD_RES_640, options.resolution640 ? host::MF_CHECKED : host::MF_UNCHECKED);
    // Both resolution items show the same flag, so they get opposite marks and cannot both be
    // checked.
    host::checkMenuItem(pauseMenu, CMD_RES_320, options.resolution640 ? host::MF_UNCHECKED : host::MF_CHECKED);
}

void handleMenuCommand(std::uint32_t command) {
    switch (command) {
    case CMD_GAME_START:
        unpause();
        markInput();
        commandCode = Command::GameStart;
        return;
    case CMD_UNPAUSE:
        unpause();
        markInput();
        return;
    case CMD_RETURN_TO_DEMO:
        markInput();
        unpause();
        commandCode = Command::ReturnToDemonstration;
        stopCd();
        return;
    case CMD_RESET_OPTIONS:
        resetOptions();
        applyCreditsSetting();
        checkGameModeMenu();
        checkLevelMenu();
        checkCreditsMenu();
        checkMatchPointMenu();
        checkHandicap1PMenu();
        checkHandicap2PMenu();
        checkSoundMenu();
        return;
    case CMD_EXIT:
        quitApp();
    case CMD_ABOUT:
        runDialog(displayRect.width() == 640 ? 106 : 113, aboutDlgProc);
        return;
    case CMD_SOUND:
        soundOn = soundOn ? 0 : 1;
        writeRegistryOption("OPT_SOUND", soundOn);
        checkSoundMenu();
        return;
    case CMD_MUSIC:
        musicOn = musicOn ? 0 : 1;
        writeRegistryOption("OPT_MUSIC", musicOn);
        checkSoundMenu();
        return;
    case CMD_RES_640:
    case CMD_RES_320:
        options.resolution640 = command == CMD_RES_640 ? 1 : 0;
        checkSoundMenu();
        host::messageBox(mainWindow, "Please restart game.", kEdition.windowName);
        return;
    case CMD_KEY_CONFIG:
        runDialog(107, keyConfigDlgProc);
        return;
    default:
        break;
    }
    if (command >= CMD_LEVEL_EASY && command < CMD_LEVEL_EASY + 3) {
        options.gameLevel = static_cast<std::int16_t>(command - CMD_LEVEL_EASY + 1);
        checkLevelMenu();
    } else if (command >= CMD_CREDITS_1 && command < CMD_CREDITS_1 + 4) {
        options.creditsSetting = static_cast<std::int16_t>(command - CMD_CREDITS_1 + 1);
        applyCreditsSetting();
        checkCreditsMenu();
    } else if (command >= CMD_MATCH_POINT_1 && command < CMD_MATCH_POINT_1 + 3) {
        options.matchPoint = static_cast<std::int16_t>(command - CMD_MATCH_POINT_1 + 1);
        checkMatchPointMenu();
    } else if (command >= CMD_HANDICAP_1P && command < CMD_HANDICAP_1P + 5) {
        options.handicap1P = static_cast<std::int16_t>(command - CMD_HANDICAP_1P + 1);
        checkHandicap1PMenu();
    } else if (command >= CMD_HANDICAP_2P && command < CMD_HANDICAP_2P + 5) {
        options.handicap2P = static_cast<std::int16_t>(command - CMD_HANDICAP_2P + 1);
        checkHandicap2PMenu();
    } else if (command == CMD_GAME_MODE_1 || command == CMD_GAME_MODE_1 + 1) {
        options.gameMode = static_cast<std::int16_t>(command - CMD_GAME_MODE_1 + 1);
        checkGameModeMenu();
    }
}

void noteTypedChar(char c) {
    // The first six characters fill the array in order; after that the oldest is shifted out, so a
    // word is found whatever was typed before it.
    if (typedCount < 6) {
        typedChars[typedCount++] = c;
    } else {
        std::memmove(typedChars, typedChars + 1, 5);
        typedChars[5] = c;
    }
    // Folding to lower case makes the words work with Shift or Caps Lock; characters folded on an
    // earlier call are left as they are.
    for (char& t : typedChars) {
        if (t >= 'A' && t <= 'Z') t = static_cast<char>(t - 'A' + 'a');
    }
    if (typedCount < 6) return;
    // The array is not emptied after a match, but the next character shifts the word out of place,
    // so it must be typed in full again to toggle back.
    if (std::memcmp(typedChars, "lxnrp3", 6) == 0) {
        aimGuide1P = aimGuide1P ? 0 : 1;
        players[0].aimGuide = aimGuide1P;
    } else if (std::memcmp(typedChars, "roeob3", 6) == 0) {
        aimGuide2P = aimGuide2P ? 0 : 1;
        players[1].aimGuide = aimGuide2P;
    }
}

host::LResult platformWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam,
                              host::LParam lParam) {
    inputSeen = 0;
    switch (message) {
    case host::WM_PAINT: {
        host::DeviceContext* dc = host::beginPaint(window);
        if (paused && dc) paintFrozenScreen(*dc);
        host::endPaint(window, dc);
        break;
    }
    case host::WM_ACTIVATE: {
        const auto state = wParam & 0xFFFF;
        if (state == 1 || state == 2) acquireInputDevice();  // WA_ACTIVE, WA_CLICKACTIVE
        break;
    }
    case host::MM_MCINOTIFY:
        return onCdNotify(wParam, lParam);
    case host::WM_CLOSE:
        quitApp();
    case host::WM_KEYUP:
        if (wParam == host::VK_ESCAPE || wParam == host::VK_PAUSE) {
            if (skipPauseKey) {
                skipPauseKey = 0;
            } else {
                paused = 0;
            }
            commandCode = Command::None;
        }
        break;
    case host::WM_CHAR:
        noteTypedChar(static_cast<char>(wParam & 0xFF));
        break;
    case host::WM_COMMAND: {
        const auto low = wParam & 0xFFFF;
        if (low >= 200 && low <= 299) selectInputDevice(static_cast<int>(low - 200));
        handleMenuCommand(static_cast<std::uint32_t>(wParam));
        break;
    }
    case host::WM_MOUSEMOVE:
        mouseX = static_cast<std::int16_t>(lParam & 0xFFFF);
        ++mouseMoves;
        break;
    case host::WM_LBUTTONDOWN:
        // While the pause menu is up a click is the menu's own, never a fire.
        if (!paused) {
            inputSeen = 1;
            commandCode = Command::Fire;
            players[0].inputCode = InputCode::Fire;
            noteMouseButton(true);
        }
        break;
    case host::WM_LBUTTONUP:
        noteMouseButton(false);
        break;

    default:
        break;
    }
    return host::defWindowProc(window, message, wParam, lParam);
}

// Answers 1 for a message it has dealt with and 0 to leave it to the system; the 1 for
// WM_INITDIALOG lets the system place the first focus.
host::LResult aboutDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam) {
    if (message == host::WM_INITDIALOG) return 1;
    if (message == host::WM_COMMAND && (wParam & 0xFFFF) == host::IDOK) {
        host::endDialog(dialog, 1);
        return 1;
    }
    return 0;
}

host::LResult keyConfigDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam) {
    // Player 1: key set 0, key set 2, the joystick; player 2: key set 1, key set 3, the joystick.
    enum { P1_SET0 = 1002, P1_SET2 = 1003, P1_JOY = 1004, P2_SET1 = 1005, P2_SET3 = 1006, P2_JOY = 1007 };
    auto checked = [dialog](int id) { return host::isDlgButtonChecked(dialog, id) == host::BST_CHECKED; };
    if (message == host::WM_INITDIALOG) {
        // A key set with no button here, such as the mouse's 4, checks nothing, and OK then leaves
        // that keySet as it was unless a button has been picked.
        if (options.keys[0].keySet == 0) host::checkRadioButton(dialog, P1_SET0, P1_JOY, P1_SET0);
        if (options.keys[0].keySet == 2) host::checkRadioButton(dialog, P1_SET0, P1_JOY, P1_SET2);
        if (options.keys[1].keySet == 1) host::checkRadioButton(dialog, P2_SET1, P2_JOY, P2_SET1);
        if (options.keys[1].keySet == 3) host::checkRadioButton(dialog, P2_SET1, P2_JOY, P2_SET3);
        // This comes after the key sets because the joystick's player also has a keySet stored, 0
        // or 1; checking the joystick button clears the one just set in that group.
        if (options.joystickChosen) {
            if (options.joystickPlayer == 1) {
                host::checkRadioButton(dialog, P2_SET1, P2_JOY, P2_JOY);
            } else {
                host::checkRadioButton(dialog, P1_SET0, P1_JOY, P1_JOY);
            }
        }
        return 1;
    }
    if (message != host::WM_COMMAND) return 0;
    switch (wParam & 0xFFFF) {
    case P1_JOY:
        // Only one player at a time may take the joystick.
        host::checkRadioButton(dialog, P1_SET0, P1_JOY, P1_JOY);
        // The player who loses the joystick falls back to the first key set of the group, so each
        // group still has a choice.
        if (checked(P2_JOY)) host::checkRadioButton(dialog, P2_SET1, P2_JOY, P2_SET1);
        return 1;
    case P2_JOY:
        host::checkRadioButton(dialog, P2_SET1, P2_JOY, P2_JOY);
        if (checked(P1_JOY)) host::checkRadioButton(dialog, P1_SET0, P1_JOY, P1_SET0);
        return 1;
    case host::IDOK:
        // Cleared first, so that it ends up set only if a joystick button is checked now;
        // otherwise an earlier choice would survive.
        options.joystickChosen = 0;
        if (checked(P1_SET0)) options.keys[0].keySet = 0;
        if (checked(P1_SET2)) options.keys[0].keySet = 2;
        if (checked(P1_JOY)) {
            options.keys[0].keySet = 0;
            options.joystickChosen = 1;
            options.joystickPlayer = 0;
        }
        if (checked(P2_SET1)) options.keys[1].keySet = 1;
        if (checked(P2_SET3)) options.keys[1].keySet = 3;
        if (checked(P2_JOY)) {
            options.keys[1].keySet = 1;
            options.joystickChosen = 1;
            options.joystickPlayer = 1;
        }
        // The bindings are read again only after both key sets have been stored.
        readKeyBindings(0);
        readKeyBindings(1);
        host::endDialog(dialog, 1);
        return 1;
    case host::IDCANCEL:
        host::endDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}
