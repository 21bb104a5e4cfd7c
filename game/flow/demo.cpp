/*
 * Plays the attract demonstrations, with the computer aiming for one field or two. A demonstration
 * sets the shared game state, loads its pictures and stage, starts the clock, then repeats one
 * frame: count, step the fields, draw, flip, wait for the deadline, and compute the input code for
 * the next frame. The loop stops when roundOver is set, at frame 250 at the latest, or at once
 * when attractWait returns true; only the first way runs sceneEndHook. The clock must be started
 * after loading and before the loop, since it clears roundOver and sets the first deadline.
 */
#include "flow/demo.h"

#include "flow/attract_wait.h"
#include "flow/characters.h"
#include "flow/cutscene.h"
#include "flow/game_over.h"
#include "flow/later_screens.h"
#include "flow/puzzle_mode.h"
#include "flow/round_events.h"
#include "flow/vs_cpu_mode.h"
#include "flow/vs_round.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "play/aim.h"
#include "play/drawing.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/shooter.h"
#include "play/stage_map.h"

namespace {

constexpr std::int16_t kAimLevel = 100, kAimRound = 2;
constexpr int kPuzzleDemoStage = 135;
constexpr int kVsPictures[3][2] = {{479, 694}, {695, 737}, {832, 842}};
// Shared by both frame loops: the tick the current frame waits for before the next begins.
std::uint32_t deadline = 0;

// Loading and freeing walk the same table, so the two cannot get out of step.
void loadVsPictures(bool load) {
    for (const auto& r : kVsPictures) {
        if (load) loadSprites(r[0], r[1]);
        else freeSprites(r[0], r[1]);
    }
}

void endTheRoundOnFrame(std::int32_t frameCount) {
    // An equality test, so it relies on the count rising by one a frame from below 250.
    if (frameCount == DEMO_FRAMES) roundOver = 1;
}

// The two-field demonstration: both players are the computer, garbage crosses unscaled, and a lost
// field ends the round as in VS.
void runTwoFieldDemo(bool vsRules) {
    showNowLoading();
    loadVsPictures(true);
    finishLoading();
    // Kept in a local so that leave frees the same character's pictures that were loaded here.
    const int opponent = players[1].character;
    loadCharacterAssets(opponent);
    fillRndtable();
    // Every exit after this point must call it exactly once; it undoes the loading in reverse
    // order.
    auto leave = [&] {
        releaseKeepSurface();
        freeCharacterAssets(opponent);
        loadVsPictures(false);
    };
    if (!loadVsCpuStage()) {
        leave();
        return;
    }
    startDemoClock();
    const TwoFieldRules rules{false, {3, 3}};
    while (roundOver == 0) {
        ++players[0].frameCount;
        ++players[1].frameCount;
        restoreScreenFromKeep();
        stepTwoFields(0, rules);
        drawVsCentreCharacter(144, 192);
        updateVsBubbleObjects();
        if (vsRules) updateVsRoundEvents();
        else updateVsCpuRoundEvents();
        const std::int32_t frame = players[0].frameCount;
        if (demoCaptionShown(frame)) drawText8Centred(160, 120, "DEMONSTRATION");
        flipScreen();
        if (frame == 1) sceneStartHook(0, 0, 1);
        endTheRoundOnFrame(frame);
        if (attractWait(deadline)) {
            leave();
            return;
        }
        // Set after the wait and not added to the old deadline, so a slow frame is not made up by
        // shorter ones later.
        deadline = frameDeadline(FRAME_TICKS);
        for (std::int16_t p = 0; p < 2; ++p) {
            // The aim call takes no player, so the current one is set first and put back to 0
            // before the next frame.
            currentPlayer = p;
            players[p].inputCode = updateCpuAim(kAimLevel, kAimRound);
        }
        currentPlayer = 0;
    }
    sceneEndHook(0, 1);
    leave();
}

}  // namespace

// The object is declared at the top of each demonstration, so this runs on every return, after the
// pictures are freed.
DemoExit::~DemoExit() {
    stopMusic(0);
    continueOffer = 0;
}

// Numbers above 10 take table entries 13..15: 12 gives round 2 of course 1 and the opponent of
// entry 14. More than 13 would read past the table.
VsDemoStage vsCpuDemoStage(std::int16_t drawn) {
    VsDemoStage s{drawn, 2, 0};
    if (drawn > 10) {
        s.round = static_cast<std::int16_t>(drawn - 10);
        s.course = 1;
    }
    s.opponent = opponentByScene[s.round + (s.course == 1 ? 12 : 0)];
    return s;
}

bool startDemoStage(std::int16_t stage) {
    playMode = 0;
    playLevel = 2;
    players[0].score = 0;
    players[0].character = 0;
    currentPlayer = 0;
    roundNumber = 1;
    return loadPuzzleStage(stage) != 0;
}

void startDemoClock() {
    deadline = frameDeadline(FRAME_TICKS);
    roundOver = 0;
    for (auto& p : players) {
        p.launcherReady = 1;
        p.roundStartTick = static_cast<std::int32_t>(getTick());
    }
}

// The scene must set draw, endTest and input, since calling an empty std::function throws.
bool playSingleFieldScene(const SingleFieldScene& scene) {
    PlayerRecord& p = players[0];
    while (roundOver == 0) {
        ++p.frameCount;
        const std::int16_t r = updatePuzzleShooter();
        if (scene.roundEvents && r == 1) {
            playSound(Sfx::FieldLost);
            p.launcherReady = 0;
            p.missFrame = p.frameCount + 60;
            roundResult = 1;
        } else if (scene.roundEvents && r == 2) {
            p.launcherReady = 0;
            // The field changes meaning here, from the tick the round began to the ticks it took,
            // and the bonus is worked out from the latter.
            p.roundStartTick = static_cast<std::int32_t>(getTick()) - p.roundStartTick;
            p.timeBonus = puzzleTimeBonus(p.roundStartTick);
            // Later events are booked as frame numbers: a field cleared at frame 100 gets 140 and
            // 180.
            p.clearFrame = p.frameCount + 40;
            p.endFrame = p.frameCount + 80;
            roundResult = 2;
        }
        restoreScreenFromKeep();
        drawPlayerHud();
        updateBubbleObjects();
        if (scene.roundEvents) {
            // Without round events a sound can still be booked; soundFrame 0 means none, so it is
            // cleared once played.
            updatePuzzleRoundEvents();
        } else if (p.soundFrame != 0 && p.frameCount == p.soundFrame) {
            playSound(p.soundId);
            p.soundFrame = 0;
        }
        scene.draw(p.frameCount);
        flipScreen();
        if (p.frameCount == 1) sceneStartHook(0, 0, 1);
        // Tested after the flip, so the frame that ends the round is still shown and waited for.
        scene.endTest(p.frameCount);
        if (attractWait(deadline)) return false;
        deadline = frameDeadline(FRAME_TICKS);
        currentPlayer = 0;
        scene.input(p.frameCount);
    }
    return true;
}

void runPuzzleDemo() {
    const AttractSceneTrace trace("puzzle demo");
    const DemoExit demoExit;
    showNowLoading();
    loadSprites(280, 447);
    loadSprites(843, 848);
    finishLoading();
    // Stays false when the stage fails to load or a command ends the scene; the pictures are freed
    // either way.
    bool finished = false;
    if (startDemoStage(kPuzzleDemoStage)) {
        startDemoClock();
        SingleFieldScene scene;
        scene.draw = [](std::int32_t frame) {
            if (demoCaptionShown(frame)) drawText8Centred(160, 112, "DEMONSTRATION");
        };
        scene.endTest = endTheRoundOnFrame;
        scene.input = [](std::int32_t) { players[0].inputCode = updateCpuAim(kAimLevel, kAimRound); };
        finished = playSingleFieldScene(scene);
    }
    if (finished) sceneEndHook(0, 1);
    releaseKeepSurface();
    freeSprites(280, 447);
    freeSprites(843, 848);
}

void runVsCpuDemo() {
    const AttractSceneTrace trace("vs cpu demo");
    const DemoExit demoExit;
    playMode = 1;
    playLevel = 2;
    const VsDemoStage s = vsCpuDemoStage(static_cast<std::int16_t>(pickRandom(1, 13)));
    // Round, course and characters must be set before runTwoFieldDemo, which loads the stage and
    // the opponent's pictures from them.
    roundNumber = s.round;
    course = s.course;
    players[0].score = 0;
    players[0].character = 0;
    players[1].score = 0;
    players[1].character = s.opponent;
    runTwoFieldDemo(false);
}

void runVsDemo() {
    const AttractSceneTrace trace("vs demo");
    const DemoExit demoExit;
    playMode = 1;
    playLevel = 2;
    roundNumber = 1;
    course = 2;
    for (auto& p : players) {
        p.score = 0;
        p.roundsWon = 0;
        p.matchesWon = 0;
    }
    players[0].character = 0;
    players[1].character = 1;
    runTwoFieldDemo(true);
}
