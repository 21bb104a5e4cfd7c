#include "flow/select_screens.h"

#include "flow/flow.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"

namespace {

// The drifting background, the bob and the animation counters run on through both screens.
struct SelectCounters {
    int scroll = 0;  // 0..31
    int bob = 0;     // 0..15
    int anim = 0;    // 0..19
};

constexpr int kCountdownTicks = 1800;  // 30 seconds of 60 ticks, in every edition

// Also advances the counters, so it has to run exactly once per drawn frame, before the drawing
// that reads them.
void drawBackground(SelectCounters& n) {
    // Moves the source one pixel right and up per frame. Wrapping after 32 looks continuous if the
    // kept picture repeats every 32 pixels, and the kept surface must reach 351 across and 272
    // down.
    restoreRectFromKeep(host::Rect{n.scroll, 32 - n.scroll, 320 + n.scroll, 272 - n.scroll}, screenRect);
    n.scroll = (n.scroll + 1) % 32;
    n.bob = (n.bob + 1) % 16;
    n.anim = (n.anim + 1) % 20;
}

constexpr int kPlayFrameX[3] = {8, 112, 216};
constexpr int kPlayMarkerX[3] = {40, 144, 248};
constexpr int kCourseY[3] = {32, 96, 160};
constexpr int kCourseMarkerY[3] = {48, 112, 176};

// The play screen dy pixels lower; `chars` is the choice the characters show.
void drawPlayScreen(int c, int chars, const SelectCounters& n, int dy, bool frame, bool arrows, bool marker) {
    for (int x : {24, 128, 232}) drawSprite(52, x, 56 + dy);
    drawSprite(2418, 48, 0 + dy);
    drawSprite(2424, 8, 80 + dy);
    drawSprite(2425, 8, 112 + dy);
    drawSprite(2426, 112, 72 + dy);
    drawSprite(2426, 216, 72 + dy);
    drawSprite(2426, 216, 120 + dy);
    drawSprite(2417, 144, 96 + dy);
    drawSprite(2417, 248, 96 + dy);
    drawSprite(2427, 112, 120 + dy);
    if (frame) drawSprite(50, kPlayFrameX[c - 1], 48 + dy);
    if (marker) drawSprite(54 + n.anim, kPlayMarkerX[c - 1], 32 + dy);
    if (arrows) {
        // The end choices get one arrow and the middle one gets two, matching the moves
        // selectScreenPoll accepts.
        if (c == 1) drawSprite(76, 104, 104 + dy);
        if (c == 2) {
            drawSprite(74, 96, 104 + dy);
            drawSprite(76, 208, 104 + dy);
        }
        if (c == 3) drawSprite(74, 200, 104 + dy);
    }
    const int a = n.anim;
    const int y = 152 + dy;
    // The chosen characters ride up to 7 pixels above the line. The others stay on it and swap
    // pictures, with different offsets into the 20-frame cycle so that they don't all change
    // together.
    const int raised = y - selectBobTable[n.bob];
    if (chars == 1) drawSprite(45, 40, raised);
    else drawSprite(45 + (a % 20) / 10, 40, y);
    if (chars == 2) {
        drawSprite(45, 124, raised);
        drawSprite(49, 164, raised);
    } else {
        drawSprite(45 + ((a + 5) % 20) / 10, 124, y);
        drawSprite(49, 164 + nextRandom() % 2, y);
    }
    if (chars == 3) {
        drawSprite(45, 228, raised);
        drawSprite(47, 268, raised);
    } else {
        drawSprite(45 + ((a + 2) % 20) / 10, 228, y);
        drawSprite(47 + ((a + 8) % 20) / 10, 268, y);
    }
}

// The course screen dy pixels lower, for the first choice `play`.
void drawCourseScreen(int play, int c, const SelectCounters& n, int dy, bool frame, bool arrows, bool marker) {
    for (int y : {40, 104, 168}) drawSprite(53, 80, y + dy);
    drawSprite(2423, 48, 0 + dy);
    drawSprite(2414, 92, 48 + dy);
    drawSprite(2415, 92, 112 + dy);
    // The third course has its own picture for VS play in mode 2.
    drawSprite(play == 3 && gameMode == 2 ? 2428 : 2416, 92, 176 + dy);
    if (frame) drawSprite(51, 64, kCourseY[c - 1] + dy);
    if (marker) drawSprite(54 + n.anim, 48, kCourseMarkerY[c - 1] + dy);
    if (arrows) {
        if (c == 1) drawSprite(77, 152, 96 + dy);
        if (c == 2) {
            drawSprite(75, 152, 80 + dy);
            drawSprite(77, 152, 160 + dy);
        }
        if (c == 3) drawSprite(75, 152, 144 + dy);
    }
    if (c == 1 && play == 2) drawSprite(2421, 224, 16 + dy);
    if (c == 1 && play == 1) drawSprite(2413, 224, 16 + dy);
}

void drawTime(int seconds, int dy) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", seconds);
    drawText8(144, 208 + dy, "TIME");
    drawText8(152, 224 + dy, text);
}

// One select screen until its confirmed choice has blinked; `play` is 0 for the play screen.
void runOneScreen(SelectChoice& s, int play, SelectCounters& n) {
    logProgress(s.firstScreen ? "flow: select play" : "flow: select course");
    // Fixed once in ticks, so slow frames don't lengthen the time to choose.
    const std::uint32_t countdown = getTick() + kCountdownTicks;
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    bool firstFrame = true;
    for (;;) {
        drawBackground(n);
        // k is 0 while choosing, which keeps the frame steady. After a confirmation it falls by
        // one per pass, so the frame shows on the even values and blinks.
        const bool frame = s.k % 2 == 0;
        const bool arrows = n.anim % 4 >= 2;
        if (s.firstScreen) drawPlayScreen(s.c, s.c, n, 0, frame, arrows, true);
        else drawCourseScreen(play, s.c, n, 0, frame, arrows, true);
        const int shown = selectSecondsShown(countdown, getTick());
        drawTime(shown, 0);
        flipScreen();
        if (firstFrame && s.firstScreen) sceneStartHook(0, 0, 1);
        firstFrame = false;
        // Tested after the flip: the values 20 down to 2 are all drawn, 19 frames, and the loop
        // leaves without another wait.
        if (s.k == 2) return;
        if (s.k != 0) --s.k;
        waitForDeadline(deadline, [&] {
            const bool reported = pollInput(1) != 0;
            // The poll gets the same seconds that were drawn, so time can't run out before a 0 has
            // been on screen.
            selectScreenPoll(s, reported, commandCode, shown);
        });
        deadline = frameDeadline(FRAME_TICKS);
    }
}

// The play screen slides up and the course screen in from below; no input is read.
void runTransition(int play, SelectCounters& n) {
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    const int x0 = kPlayMarkerX[play - 1];
    // Twenty-one frames of 12 pixels. The two screens stay 240 pixels apart, one screen height, so
    // they move as a single strip.
    for (int t = 0; t <= 240; t += 12) {
        drawBackground(n);
        drawPlayScreen(2, 2, n, -t, false, false, false);
        drawCourseScreen(play, 2, n, 240 - t, true, false, false);
        drawTime(30, 240 - t);
        // Glides the marker from the chosen play column to the middle course, (48, 112), where the
        // next screen starts. From play 3 it is at (148, 72) when t is 120.
        drawSprite(54 + n.anim, x0 + (48 - x0) * t / 240, 32 + 80 * t / 240);
        flipScreen();
        while (!tickReached(getTick(), deadline)) {
        }
        deadline = frameDeadline(FRAME_TICKS);
    }
}

}  // namespace

int selectSecondsShown(std::uint32_t deadline, std::uint32_t now) {
    // Division drops the fraction: 1799 ticks show 29, and 59 already show 0, so the choice is
    // taken up to a second before the deadline itself. A passed deadline gives a negative
    // difference and also shows 0.
    const std::int32_t left = tickDiff(deadline, now) / 60;
    return left > 0 ? left : 0;
}

void selectScreenPoll(SelectChoice& s, bool reported, std::int16_t command, int secondsShown) {
    const bool timeUp = secondsShown <= 0;
    if (!reported && !timeUp) {
        s.latch = false;
        return;
    }
    if (s.k != 0) {
        s.latch = true;
        return;
    }
    // When the time is up the choice shown is taken even while a key is still held: the latch alone
    // could otherwise keep the screen up for ever.
    if (timeUp || (!s.latch && reported && command == Command::Fire)) {
        s.k = 20;
        playSound(Sfx::Confirm);
    } else if (!s.latch && reported) {
        const std::int16_t down = s.firstScreen ? Command::Left : Command::Up;
        const std::int16_t up = s.firstScreen ? Command::Right : Command::Down;
        if (command == down && s.c > 1) --s.c;
        if (command == up && s.c < 3) ++s.c;
    }
    s.latch = true;
}

void runSelectScreens(std::int16_t& play, std::int16_t& chosenCourse) {
    SelectCounters n;
    SelectChoice first;
    runOneScreen(first, 0, n);
    play = first.c;
    chosenCourse = 0;
    // Puzzle play has courses in mode 2 alone; otherwise the course stays 0.
    if (play == 1 && gameMode != 2) return;
    runTransition(play, n);
    // A fresh state, so the course screen starts at choice 2 with its own full count-down.
    SelectChoice second;
    second.firstScreen = false;
    runOneScreen(second, play, n);
    chosenCourse = second.c;
}
