#include "flow/how_to_play.h"

#include <cstdio>
#include <cstdlib>

#include "flow/attract_wait.h"
#include "flow/demo.h"
#include "flow/later_screens.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/input_codes.h"
#include "platform/game_state.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "play/ceiling.h"
#include "play/player.h"
#include "play/stage_map.h"

namespace {

constexpr AngleSetting kFirstSettings[] = {{1, 31}, {15, 10}, {25, 50}, {43, 26}, {115, 36}, {180, 31}, {250, 36}};
constexpr std::int16_t kFirstFires[] = {60, 135, 195, 262};
constexpr AngleSetting kSecondSettings[] = {{1, 31}, {15, 39}, {35, 44}, {50, 47}, {65, 42}, {80, 34}};
constexpr std::int16_t kSecondFires[] = {30, 45, 60, 75, 90};

constexpr int kStickRest = 2339, kStickLeft = 2340, kStickRight = 2341;
constexpr int kButtonUp = 2345, kButtonDown = 2346;
constexpr int kSecondCaption = 2412;
constexpr int kDangerFrame = 285;
constexpr int kBubbleCount = 16;

// One list of ranges serves both loading and freeing, so the two can't drift apart.
void loadPictures(bool load) {
    auto range = load ? loadSprites : freeSprites;
    range(280, 447);
    range(2339, 2354);
}

// The stick and button beside the field show what the script pressed.
struct ControlsShown {
    std::int16_t code = 0;
    int held = 0;
    // buttonPicture counts down held on each call, so this must run once per frame for a press to
    // last its three frames.
    void draw() {
        drawSpriteCentred(buttonPicture(code, held), 264, 160);
        drawSpriteCentred(stickPicture(code), 200, 160);
    }
};

// The callbacks refer to the local variables here, which works because the scene is played before
// this function returns. The target angle lives outside the callback so that it carries over from
// frame to frame.
bool playScriptedStage(const HowToPlayStage& s, bool first) {
    std::int16_t target = 31;
    ControlsShown controls;
    SingleFieldScene scene;
    scene.roundEvents = !first;
    scene.draw = [&](std::int32_t frame) {
        const int caption = first ? howToPlayCaption(frame) : (frame >= 30 ? kSecondCaption : 0);
        if (caption) drawSpriteCentred(caption, 232, 80);
        controls.code = players[0].inputCode;
        controls.draw();
    };
    scene.endTest = [&](std::int32_t frame) {
        if (frame >= s.endFrame) roundOver = 1;
    };
    scene.input = [&](std::int32_t frame) {
        PlayerRecord& p = players[0];
        // The script gives a direction and not an angle, so the launcher keeps turning until its
        // own angle meets the target.
        p.inputCode = howToPlayInput(s, frame, p.angle, target);
        if (first && frame == kDangerFrame) {
            checkDanger();
            playCharacterVoice(1);
        }
    };
    return playSingleFieldScene(scene);
}

// Returns false as soon as attractWait asks to leave, and true after both tables have passed.
bool scrollTables(DriftBubble (&bubbles)[kBubbleCount]) {
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    for (int table = 0; table < 2; ++table) {
        const bool vsCpu = table == 1;
        // Each table starts below the 240-row screen and scrolls until it has gone. For the puzzle
        // table top runs from 300 to -128, which puts the fifth row, 112 further down, at -16.
        const int last = vsCpu ? 398 : 428;
        const int start = vsCpu ? 250 : 300;
        const RankEntry* entries = vsCpu ? options.bestVsCpu : options.bestPuzzle;
        for (int s = 0; s <= last; s += 2) {
            const int top = start - s;
            clearScreen();
            for (int k = 0; k < kBubbleCount; ++k) {
                moveDriftBubble(bubbles[k]);
                // Eight pictures are shared by sixteen bubbles. The highest is 280 + 21 * 7 = 427,
                // inside the range loadPictures holds.
                drawSpriteCentred(280 + 21 * (k % 8), bubbles[k].x, bubbles[k].y);
            }
            drawText8(136, top, "BEST 5");
            drawText8(208, top + 8, vsCpu ? "VS CPU MODE" : "PUZZLE MODE");
            drawText8(48, top + 32, "RANK SCORE      NAME  ROUND");
            for (int k = 0; k < 5; ++k) {
                char row[48];
                formatRankRow(row, sizeof row, k + 1, entries[k], vsCpu);
                drawText8(48, top + 48 + 16 * k, row);
            }
            drawCreditLabel();
            flipScreen();
            // Both tables form one scene, so it is started only on the first frame of the first.
            if (!vsCpu && s == 0) sceneStartHook(0, 0, 1);
            if (attractWait(deadline)) return false;
            deadline = frameDeadline(FRAME_TICKS);
        }
    }
    return true;
}

}  // namespace

// The counts 7 and 4, then 6 and 5, must match the lengths of the arrays above, because
// howToPlayInput loops by them.
const HowToPlayStage howToPlayStages[2] = {
    {136, kFirstSettings, 7, kFirstFires, 4, 320},
    {137, kSecondSettings, 6, kSecondFires, 5, 150},
};

std::int16_t howToPlayInput(const HowToPlayStage& s, std::int32_t frame, std::int16_t angle, std::int16_t& target) {
    for (int i = 0; i < s.settingCount; ++i) {
        if (s.settings[i].frame == frame) target = s.settings[i].angle;
    }
    for (int i = 0; i < s.fireCount; ++i) {
        if (s.fires[i] == frame) return InputCode::Fire;
    }
    if (target < angle) return InputCode::Right;
    if (target > angle) return InputCode::Left;
    return InputCode::None;
}

int howToPlayCaption(std::int32_t frame) {
    if (frame < 15) return 0;
    if (frame < 60) return 2406;
    if (frame < 105) return 2407;
    if (frame < 135) return 2408;
    if (frame < 195) return 2409;
    if (frame < 262) return 2410;
    return 2411;
}

int stickPicture(std::int16_t inputCode) {
    if (inputCode == InputCode::Right) return kStickRight;
    if (inputCode == InputCode::Left) return kStickLeft;
    return kStickRest;
}

int buttonPicture(std::int16_t inputCode, int& heldFrames) {
    // A press shows on its own frame and the two after it.
    if (inputCode == InputCode::Fire) heldFrames = 3;
    if (heldFrames <= 0) return kButtonUp;
    --heldFrames;
    return kButtonDown;
}

// A score of 1234 prints as 12340, since the format adds the last 0. A VS CPU round of 13 shows as
// 1, while 12 stays 12. At most three characters of the name are read.
void formatRankRow(char* out, std::size_t size, int rank, const RankEntry& entry, bool vsCpu) {
    char score[16];
    std::snprintf(score, sizeof score, "%d", entry.score);
    char round[16];
    if (entry.round == 0) {
        std::snprintf(round, sizeof round, " ALL");
    } else {
        std::snprintf(round, sizeof round, "%4d", vsCpu && entry.round >= 13 ? entry.round - 12 : entry.round);
    }
    std::snprintf(out, size, "%4d%10s0  %3.3s   %4s", rank, score, entry.name, round);
}

// Speeds are at most 16 a step, so one correction is enough: x 325 becomes 5, and -3 becomes 317.
void moveDriftBubble(DriftBubble& b) {
    b.x = static_cast<std::int16_t>(b.x + b.vx);
    b.y = static_cast<std::int16_t>(b.y + b.vy);
    if (b.x > 320) b.x = static_cast<std::int16_t>(b.x - 320);
    if (b.x < 0) b.x = static_cast<std::int16_t>(b.x + 320);
    if (b.y > 240) b.y = static_cast<std::int16_t>(b.y - 240);
    if (b.y < 0) b.y = static_cast<std::int16_t>(b.y + 240);
}

void runHowToPlayDemo() {
    const AttractSceneTrace trace("how to play");
    const DemoExit demoExit;
    showNowLoading();
    loadPictures(true);
    finishLoading();
    // Every exit after loading goes through this. On the full path the keep surface has already
    // been released once by then.
    auto leave = [] {
        releaseKeepSurface();
        loadPictures(false);
    };
    if (!startDemoStage(howToPlayStages[0].stage)) {
        leave();
        return;
    }
    players[0].aimGuide = 1;
    startDemoClock();
    if (!playScriptedStage(howToPlayStages[0], true)) {
        leave();
        return;
    }
    releaseKeepSurface();
    if (!loadPuzzleStage(howToPlayStages[1].stage)) {
        leave();
        return;
    }
    startDemoClock();
    if (!playScriptedStage(howToPlayStages[1], false)) {
        leave();
        return;
    }
    sceneEndHook(0, 1);
    releaseKeepSurface();

    DriftBubble bubbles[kBubbleCount];
    for (auto& b : bubbles) {
        b.x = static_cast<std::int16_t>(pickRandom(0, 320));
        b.y = static_cast<std::int16_t>(pickRandom(0, 240));
        // The two speeds always add up to 16 in size, so no bubble stands still: a vx of -10 gives
        // a vy of 6 or -6.
        b.vx = static_cast<std::int16_t>(pickRandom(0, 32) - 16);
        b.vy = static_cast<std::int16_t>(16 - std::abs(b.vx));
        if (pickRandom(0, 1) == 0) b.vy = static_cast<std::int16_t>(-b.vy);
    }
    sceneSetupHook();
    const bool finished = scrollTables(bubbles);
    // A scene that was left early skips the end hook here, but its pictures are still freed below.
    if (finished) sceneEndHook(0, 1);
    leave();
}
