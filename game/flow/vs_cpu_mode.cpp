#include "flow/vs_cpu_mode.h"

#include <cstdio>

#include "flow/characters.h"
#include "flow/cutscene.h"
#include "flow/endings.h"
#include "flow/flow.h"
#include "flow/game_over.h"
#include "flow/mode_start.h"
#include "flow/name_entry.h"
#include "flow/vs_round.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/player.h"
#include "play/stage_map.h"

// Before stages 1..11; the twelfth row is never walked.
const EntranceWalk entranceWalks[12] = {
    {304, 400, 352, 400, 376, 400, 0}, {408, 392, 448, 392, 480, 384, 0}, {512, 376, 544, 376, 576, 368, 0},
    {592, 336, 608, 320, 640, 312, 1}, {656, 272, 640, 224, 672, 216, 2}, {640, 224, 624, 176, 592, 168, 2},
    {560, 176, 504, 176, 464, 144, 3}, {432, 176, 360, 224, 328, 232, 3}, {296, 224, 248, 232, 220, 232, 3},
    {208, 184, 176, 160, 144, 136, 2}, {272, 136, 360, 96, 376, 96, 0},   {0, 0, 0, 0, 0, 0, 0},
};

namespace {

constexpr int kWorldMap = 925;

// Sets the flag and refreshes the menu together, so the menu doesn't lag behind the flag.
void setMenuReturnToDemo(std::int32_t on) {
    menuReturnToDemo = on;
    updateFileMenuItems();
}

void endMode() {
    stopCd();
    releaseKeepSurface();
    freeCharacterAssets(players[1].character);
    for (const auto& r : kVsPictures) freeSprites(r[0], r[1]);
}

}  // namespace

// The course sets the starting level and the stage raises it by one: stage 3 is level 3, 5 or 7 on
// courses 1, 2 and 3.
std::int16_t vsCpuLevel(std::int16_t course, std::int16_t stage) {
    if (course == 1) return stage;
    if (course == 2) return static_cast<std::int16_t>(stage + 2);
    return static_cast<std::int16_t>(stage + 4);
}

// Course 1 plays maps 13 to 15 for its three stages and the longer courses 1 to 12, except that
// course 3 in mode 2 plays 101 to 112.
int vsCpuMapNumber(std::int16_t course, std::int16_t gameMode, std::int16_t stage) {
    int n = stage;
    if (course == 1) n += 12;
    if (gameMode == 2 && course == 3) n += 100;
    return n;
}

int entrancePicture(int kind, int step) {
    static constexpr int kThere[4] = {0, 1, 2, 1};
    static constexpr int kThereAndBack[6] = {0, 1, 2, 3, 2, 1};
    // Each picture stands for two steps. Kind 1 at step 8 gives index 4, table value 2 and picture
    // 859.
    const int a = step / 2;
    switch (kind) {
    case 1: return 857 + kThereAndBack[a % 6];
    case 2: return 849 + kThereAndBack[a % 6];
    case 3: return 867 + kThere[a % 4];
    default: return 864 + kThere[a % 4];
    }
}

void showVsCpuOpponent() {
    const int r = roundNumber;
    if (r < 0 || r > 10) return;
    const EntranceWalk& w = entranceWalks[r];
    stopMusic(MusicChannel::Cd);
    loadSprites(849, 869);
    loadSprite(kWorldMap);
    stopMusic(MusicChannel::Cd);
    pumpMessage();
    playMusic(MusicIndex::Select, 1);
    const host::Rect view{screenRect.left + w.viewX - 160, screenRect.top + w.viewY - 120,
                          screenRect.right + w.viewX - 160, screenRect.bottom + w.viewY - 120};
    createKeepSurface(view);
    drawSpriteToKeep(kWorldMap, 0, 0);
    freeSprite(kWorldMap);
    logProgress("flow: entrance %d", r + 1);

    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    for (int step = 0; step <= 32; ++step) {
        restoreRectFromKeep(view, screenRect);
        const std::int32_t x = w.startX + (w.endX - w.startX) * step / 32;
        const std::int32_t y = w.startY + (w.endY - w.startY) * step / 32;
        drawSpriteCentred(entrancePicture(w.kind, step), x - w.viewX + 160, y - w.viewY + 120);
        flipScreen();
        bool skip = false;
        waitForDeadline(deadline, [&] {
            if (pollInput(1) && commandCode == Command::Fire && step < 28) skip = true;
        });
        deadline = frameDeadline(FRAME_TICKS);
        if (skip) break;
    }
    freeSprites(849, 869);
    releaseKeepSurface();
}

int loadVsCpuStage() {
    const int map = vsCpuMapNumber(course, gameMode, roundNumber);
    if (gameMode == 2 && course == 3) loadSprites(456, 457);
    logProgress("flow: vs cpu map %03d", map);
    // On failure the caller gets 0 and ends the mode, with the rest of the screen left undrawn.
    if (!loadTwoFieldStage("COM", map, false)) return 0;
    drawSprite(798, 24, 184);
    drawSprite(798, 168, 184);
    finishStageScreen(true);
    return 1;
}

void runVsCpuMode() {
    startGameMode(kVsPictures);

    const TwoFieldRules rules{true, {3, 3}};
    for (;;) {
        // A stage: the entrance on the long course, the cut-scene, the opponent's assets.
        setMenuReturnToDemo(0);
        if (course != 1 && roundNumber <= 10) showVsCpuOpponent();
        ++roundNumber;
        logProgress("flow: vs cpu stage %d", roundNumber);
        playVsCpuIntermission();
        setMenuReturnToDemo(1);
        // Loaded outside the tries, so a continue reuses the opponent's pictures.
        loadCharacterAssets(players[1].character);

        // Tries: a continue replays the stage from a score of 0.
        for (;;) {
            gamePlaying = 1;
            continueOffer = 0;
            const std::int16_t level = vsCpuLevel(course, roundNumber);
            fillRndtable();
            if (!loadVsCpuStage()) {
                endMode();
                return;
            }
            // Course 1 gives the player the aim guide whatever the option says; the opponent's
            // side follows its own option.
            players[0].aimGuide = (course == 1 || aimGuide1P) ? 1 : 0;
            players[1].aimGuide = aimGuide2P ? 1 : 0;
            roundOver = 0;
            playMusic(stageMusic, 1);
            // A false result leaves the mode at once, without the ranking entry or the game over
            // scene.
            if (!playTwoFieldRound(rules, level)) {
                endMode();
                return;
            }
            // Result 0 means another try at the same stage; 1 is a win, and anything else ends the
            // game below.
            if (roundResult != 0) break;
            players[0].score = 0;
        }

        if (roundResult == 1) {
            // The next pass loads its own opponent, so this one is released first.
            freeCharacterAssets(players[1].character);
            const bool last = course == 1 ? roundNumber >= 3 : roundNumber >= 12;
            if (!last) continue;
            if (course == 1) {
                showRetryScreen();
            } else {
                playVsCpuEnding();
            }
        } else if (course == 1) {
            // After a loss on course 1, stages 1 to 3 become 13 to 15, the same numbers as their
            // maps, before the ranking entry runs.
            roundNumber = static_cast<std::int16_t>(roundNumber + 12);
        }
        enterVsCpuRankingName();
        playGameOverScene();
        endMode();
        return;
    }
}
