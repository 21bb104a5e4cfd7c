// The start the puzzle, VS and VS CPU modes share, and the File menu of a running game.
#pragma once
#include <span>

// The game is on with no continue offer; the mode's pictures (first and last number of each range)
// load behind the loading screen; the level comes from the options; the File menu is the game's; and
// player 1 starts at round 0 as character 0 with no score.
void startGameMode(std::span<const int[2]> pictures);
// A game runs: File offers Return to Demonstration (not Game Start nor Network), the attract cycle
// is over.
void showGameFileMenu();
