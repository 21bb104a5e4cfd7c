// The main window's procedure: menu commands, keys, typed words, the close box; the pause menu's
// check marks; the About and key-configuration dialogs.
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
// The last horizontal mouse position, in display pixels, kept for the mouse aim.
extern std::int32_t mouseX;
// How many moves of the mouse the window has seen, so the mouse aim can tell a moved mouse from a
// position it already had.
extern std::uint32_t mouseMoves;

host::LResult mainWndProc(host::WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam);
// One menu command (the whole wParam of WM_COMMAND).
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
