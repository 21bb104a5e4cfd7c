/*
 * Resets the shared state for a new game and loads the mode's pictures between the start and the
 * finish of the loading screen.
 */
#include "flow/mode_start.h"

#include "platform/game_state.h"
#include "platform/options.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/player_record.h"

void startGameMode(std::span<const int[2]> pictures) {
    gamePlaying = 1;
    continueOffer = 0;
    showNowLoading();
    for (const auto& r : pictures) loadSprites(r[0], r[1]);
    finishLoading();
    playLevel = options.gameLevel;
    showGameFileMenu();
    // Puzzle mode raises this before each stage, so its first stage is number 1.
    roundNumber = 0;
    players[0].score = 0;
    players[0].character = 0;
}

void showGameFileMenu() { setFileMenu({.gameStart = 0, .network = 0, .returnToDemo = 1, .attract = 0}); }
