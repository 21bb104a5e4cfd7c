/*
 * Plays two-player matches on one machine. The outer loop starts a match, and the inner loop
 * counts up roundNumber, loads that round's stage and hands it to the shared frame loop.
 * roundResult then decides between another round, a new match or the end of the mode. Every way
 * out of the loops passes through endMode.
 */
#include "flow/vs_mode.h"

#include <cstdio>

#include "flow/characters.h"
#include "flow/flow.h"
#include "flow/game_over.h"
#include "flow/mode_start.h"
#include "flow/vs_round.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/player.h"
#include "play/stage_map.h"

namespace {

// The static screen of a two-player round: field bottoms, "VS", the match-point slots, the
// decorations under the centre character and the match wins (the credit label follows).
void drawVsScreen() {
    drawSprite(798, 24, 184);
    drawSprite(798, 168, 184);
    drawText8(152, 8, "VS");
    // The slots spread outwards from the centre: with matchPoint 2 they stand at x 136 and 120 on
    // the left, 168 and 184 on the right. The win markers of loadTwoFieldMap use the same columns,
    // so change both together.
    for (int j = 0; j < matchPoint; ++j) {
        drawSprite(695, 136 - 16 * j, 4);
        drawSprite(695, 168 + 16 * j, 4);
    }
    drawSprite(718, 128, 224);
    drawSprite(717, 144, 216);
    char text[8];
    std::snprintf(text, sizeof text, "%2d", players[0].matchesWon);
    drawFontText(136, 228, text);
    std::snprintf(text, sizeof text, "%2d", players[1].matchesWon);
    drawFontText(168, 228, text);
}

// Runs after a failed stage load as well as after a normal end, and frees the same picture table
// that startGameMode was given.
void endMode() {
    stopCd();
    releaseKeepSurface();
    freeCharacterAssets(1);
    for (const auto& r : kVsPictures) freeSprites(r[0], r[1]);
}

}  // namespace

// Rounds count from 1. With gameMode 2, round 1 gives map 101, round 32 gives 132 and round 33 is
// back at 101; otherwise round 17 returns to map 1.
int vsMapNumber(std::int16_t course, std::int16_t gameMode, std::int16_t round) {
    if (course != 3) return 0;
    return gameMode == 2 ? (round - 1) % 32 + 101 : (round - 1) % 16 + 1;
}

int loadVsStage() {
    const int map = vsMapNumber(course, gameMode, roundNumber);
    if (course == 3 && gameMode == 2) loadSprites(456, 457);
    logProgress("flow: vs map %03d", map);
    if (!loadTwoFieldStage("VS", map, true)) return 0;
    // Must follow the loader, which draws the stage background this screen lies on.
    drawVsScreen();
    finishStageScreen(false);
    return 1;
}

void runVsMode() {
    startGameMode(kVsPictures);
    matchPoint = options.matchPoint;
    resetVsPlayers();
    loadCharacterAssets(1);

    // The handicaps are copied once here, so they stay the same for the whole mode.
    const TwoFieldRules rules{false, {options.handicap1P, options.handicap2P}};
    for (bool playing = true; playing;) {
        // A match: rounds until one player reaches the match point.
        startVsMatch();
        for (;;) {
            ++roundNumber;
            logProgress("flow: vs round %d", roundNumber);
            fillRndtable();
            if (!loadVsStage()) {
                playing = false;
                break;
            }
            players[0].aimGuide = (course == 1 || aimGuide1P) ? 1 : 0;
            players[1].aimGuide = (course == 1 || aimGuide2P) ? 1 : 0;
            roundOver = 0;
            playMusic(MusicIndex::VsMatch, 1);
            if (!playTwoFieldRound(rules, 0)) {
                playing = false;
                break;
            }
            // 1 plays the next round of this match. 0 leaves only the inner loop, so a new match
            // starts with matchesWon kept. Any other value shows the game over scene and ends the
            // mode.
            if (roundResult == 1) continue;
            if (roundResult != 0) {
                playGameOverScene();
                playing = false;
            }
            break;
        }
    }
    endMode();
}
