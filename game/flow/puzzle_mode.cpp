#include "flow/puzzle_mode.h"

#include "flow/endings.h"
#include "flow/flow.h"
#include "flow/game_over.h"
#include "flow/mode_start.h"
#include "flow/name_entry.h"
#include "flow/round_events.h"
#include "flow/route_map.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/ceiling.h"
#include "play/drawing.h"
#include "play/aim.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/shooter.h"
#include "play/stage_map.h"

std::int16_t stageInRound = 0;
std::int16_t roundBackgrounds[6] = {};

// The bonus is at its cap of 50000 up to 300 ticks, is 36000 at 1000 ticks and is 0 at 2800. Later
// clears give a negative value, which adds nothing to the score.
std::int32_t puzzleTimeBonus(std::int32_t elapsedTicks) {
    const std::int32_t bonus = 56000 - 20 * elapsedTicks;
    return bonus > 50000 ? 50000 : bonus;
}

namespace {

constexpr int kPictureRanges[5][2] = {{849, 863}, {870, 923}, {280, 447}, {456, 478}, {843, 848}};

enum class StageEnd { Continue, Cleared, Over, Leave };

void setMenuReturnToDemo(std::int32_t on) {
    menuReturnToDemo = on;
    updateFileMenuItems();
}

// One stage from its set-up to roundOver; Leave when Return to Demonstration was chosen.
StageEnd playStage(bool& aimGuideFlag) {
    gamePlaying = 1;
    continueOffer = 0;
    currentPlayer = 0;
    const int map = puzzleMapNumber(gameMode, course, routeNode, stageInRound);
    logProgress("flow: stage %03d", map);
    extraShotsStage = (map == 502 || map == 530) ? 1 : 0;
    if (!loadPuzzleStage(static_cast<std::int16_t>(map))) return StageEnd::Leave;
    PlayerRecord& p = players[0];
    p.aimGuide = (aimGuideFlag || aimGuide1P) ? 1 : 0;
    aimGuideFlag = false;
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    roundOver = 0;
    playMusic(stageMusic, 1);

    bool firstFrame = true;
    while (roundOver == 0) {
        ++p.frameCount;
        const std::int16_t r = updatePuzzleShooter();
        if (r == 2) {
            p.launcherReady = 0;
            p.roundStartTick = static_cast<std::int32_t>(getTick()) - p.roundStartTick;
            p.timeBonus = puzzleTimeBonus(p.roundStartTick);
            p.clearFrame = p.frameCount + 40;
            p.endFrame = p.frameCount + 80;
            roundResult = 2;
        } else if (r == 1) {
            playSound(Sfx::FieldLost);
            p.launcherReady = 0;
            p.missFrame = p.frameCount + 60;
            roundResult = 1;
        }
        restoreScreenFromKeep();
        drawPlayerHud();
        updateBubbleObjects();
        updatePuzzleRoundEvents();
        flipScreen();
        if (firstFrame) sceneStartHook(0, 0, 1);
        firstFrame = false;

        p.inputOpen = 1;
        bool leave = false;
        waitForDeadline(deadline, [&] {
            if (leave) return;
            if (!pollInput(1)) return;
            if (commandCode == Command::ReturnToDemonstration) {
                leave = true;
                return;
            }
            if (p.inputOpen == 1) {
                if (p.inputCode == InputCode::Fire) {
                    if (p.fireCooldown > 0) {
                        p.inputCode = InputCode::None;
                    } else {
                        p.inputOpen = 0;
                        p.fireCooldown = 10;
                    }
                } else if (p.inputCode != InputCode::None) {
                    p.inputOpen = 0;
                }
            }
        });
        if (leave) return StageEnd::Leave;
        deadline = frameDeadline(FRAME_TICKS);
        if (p.fireCooldown > 0) --p.fireCooldown;
        updateMouseAim(0);
    }
    if (roundResult == 0) return StageEnd::Continue;
    if (roundResult == 2) return StageEnd::Cleared;
    return StageEnd::Over;
}

// The end of a game: the name entry and the game over scene.
void finishGame() {
    enterPuzzleRankingName();
    playGameOverScene();
}

}  // namespace

void runPuzzleMode() {
    startGameMode(kPictureRanges);
    routeNode = 0;
    bool aimGuideFlag = true;
    const bool shortCourse = gameMode == 2 && course == 1;

    for (bool playing = true; playing;) {
        // A round: the route choice, then five stages.
        setMenuReturnToDemo(0);
        routeNode = chooseRoute(routeNode);
        setMenuReturnToDemo(1);
        stageInRound = 0;
        for (;;) {
            // roundNumber counts stages over the whole game, 1 to 30, and a continue does not
            // raise it.
            ++roundNumber;
            // The whole short course shows the aim guide.
            if (shortCourse) aimGuideFlag = true;
            StageEnd end = playStage(aimGuideFlag);
            while (end == StageEnd::Continue) {
                // A continue replays the same stage from a score of 0, with the aim guide.
                players[0].score = 0;
                aimGuideFlag = true;
                end = playStage(aimGuideFlag);
            }
            if (end == StageEnd::Leave) {
                playing = false;
                break;
            }
            if (end == StageEnd::Over) {
                finishGame();
                playing = false;
                break;
            }
            if (++stageInRound < 5) continue;
            // Stage 5 fills entry 0 and stage 30 fills entry 5.
            roundBackgrounds[(roundNumber - 1) / 5 % 6] = stageBackground;
            if (roundNumber >= 30) {
                playPuzzleEnding(routeNode);
                finishGame();
                playing = false;
            } else if (shortCourse) {
                showGoodScreen();
                finishGame();
                playing = false;
            }
            break;
        }
    }
    // All ways out of the loop meet here, and the pictures are freed by the same table that loaded
    // them.
    stopCd();
    sceneEndHook(0, 1);
    releaseKeepSurface();
    for (const auto& r : kPictureRanges) freeSprites(r[0], r[1]);
}
