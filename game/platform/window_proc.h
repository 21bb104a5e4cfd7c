// The platform's part of the main window's procedure: menu commands, keys, typed words, the close box;
// the pause menu's check marks; the About and key-configuration dialogs.
#pragma once
#include <cstdint>

#include "host/window.h"

extern char typedChars[6];
extern std::int32_t typedCount;
extern std::int32_t aimGuide1P;
extern std::int32_t aimGuide2P;
// Which File commands make sense now; the flow sets them (attractMode lives with the game state).
extern std::int32_t menuGameStart;
extern std::int32_t menuNetwork;
extern std::int32_t menuReturnToDemo;
// The File commands a screen offers and whether the attract cycle runs (Reset to defaults reads it).
struct FileMenuState {
    std::int32_t gameStart, network, returnToDemo, attract;
};
// Sets the three File flags and `attractMode`, then the menu's items.
void setFileMenu(const FileMenuState& state);
// The last horizontal mouse position, in display pixels, kept for the mouse aim.
extern std::int32_t mouseX;
// How many moves of the mouse the window has seen, so the mouse aim can tell a moved mouse from a
// position it already had.
extern std::uint32_t mouseMoves;

// Commands of the pause menu.
enum MenuCommand : std::uint32_t {
    CMD_GAME_START = 40001,
    CMD_UNPAUSE = 40002,
    CMD_NETWORK = 40003,
    CMD_RETURN_TO_DEMO = 40004,
    CMD_RESET_OPTIONS = 40005,
    CMD_EXIT = 40006,
    CMD_LEVEL_EASY = 40007,    // to 40009
    CMD_CREDITS_1 = 40011,     // to 40014
    CMD_MATCH_POINT_1 = 40015, // to 40017
    CMD_HANDICAP_1P = 40018,   // to 40022
    CMD_HANDICAP_2P = 40023,   // to 40027
    CMD_GAME_MODE_1 = 40028,   // and 40029
    CMD_ABOUT = 40031,
    CMD_SOUND = 40032,
    CMD_MUSIC = 40033,
    CMD_RES_640 = 40034,
    CMD_RES_320 = 40035,
    CMD_KEY_CONFIG = 40036,
};

// The messages of the platform's services: activation, the CD's notification, the close box, keys,
// typed words, the menu's commands, the mouse. The window's own procedure (mainWndProc, at the top of
// the game) hands it everything that does not reach into network play.
host::LResult platformWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam,
                              host::LParam lParam);
// One menu command (the whole wParam of WM_COMMAND); the Network command is the top's.
void handleMenuCommand(std::uint32_t command);
// One typed character: keeps the last six and toggles an aiming guide on its word.
void noteTypedChar(char c);

void updateFileMenuItems();
void checkGameModeMenu();
void checkLevelMenu();
void checkCreditsMenu();
void checkMatchPointMenu();
void checkHandicap1PMenu();
void checkHandicap2PMenu();
void checkSoundMenu();

host::LResult aboutDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam);
host::LResult keyConfigDlgProc(host::WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam);
