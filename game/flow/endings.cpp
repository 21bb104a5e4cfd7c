#include "flow/endings.h"

#include <cstdio>
#include <vector>

#include "flow/characters.h"
#include "flow/flow.h"
#include "flow/game_over.h"
#include "flow/puzzle_mode.h"
#include "flow/staff_roll.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"
#include "play/player.h"

namespace {

// The endings read no keys, but the window and the pause key stay alive.
void holdUntil(std::uint32_t t0, std::int32_t ticks) {
    // Input is polled at least once even when the time has already passed, so a scene that runs
    // late falls straight through to its next part.
    do {
        pollInput(0);
    } while (tickDiff(getTick(), t0) < ticks);
}

void holdFor(std::int32_t ticks) { holdUntil(getTick(), ticks); }

// The closing picture stays while the ending music plays (not at all when it never started), then a
// fixed time; the window keeps answering meanwhile.
void holdClosingPicture(std::int32_t ticks) {
    // The caller must have picture 5 loaded and frees it afterwards.
    clearScreen();
    drawSpriteCentred(5, 160, 120);
    flipScreen();
    while (isMusicPlaying(0)) pollInput(0);
    // The count starts only after the music has stopped, so ticks adds to the music's length and
    // does not overlap it.
    const std::uint32_t start = getTick();
    while (tickDiff(getTick(), start) < ticks) pumpMessage();
}

void clearMenuFlags() { setFileMenu({.gameStart = 0, .network = 0, .returnToDemo = 0, .attract = 0}); }

// The gap from 448 to 455 is deliberate in effect: those are the ending pictures that
// puzzleEndingPictures lists, and playPuzzleEnding loads and frees them itself.
void freePuzzlePictures() {
    freeSprites(849, 863);
    freeSprites(870, 923);
    freeSprites(280, 447);
    freeSprites(456, 478);
    freeSprites(843, 848);
}

void freeVsPictures() {
    freeSprites(479, 694);
    freeSprites(695, 737);
    freeSprites(832, 842);
}

// These ranges must stay the same as in freeVsPictures, or the mode gets back a different set from
// the one it gave up.
void loadVsPictures() {
    loadSprites(479, 694);
    loadSprites(695, 737);
    loadSprites(832, 842);
}

// The result must include the picture puzzleEndingFor names for the same node. Its length matters
// too: outside node 26, two entries make playPuzzleEnding alternate them.
std::vector<int> puzzleEndingPictures(std::int16_t node) {
    switch (node) {
    case 21: return {448};
    case 23: return {449};
    case 24: return {453};
    case 26: return {450, 451};
    case 27: return {452};
    default: return {454, 455};
    }
}

void drawPuzzleStaffRoll(int scroll) {
    // The roll starts below the screen. With scroll growing by 2 a frame, the title first shows at
    // scroll 122, where y is 238.
    const int top = 360 - scroll;
    auto line = [&](int offset, const char* text) {
        const int y = top + offset;
        // The lower limit of -16 keeps a line drawn while it is still sliding out past the top
        // edge.
        if (y >= -16 && y < 240) drawSmallText(16, y, text);
    };
    line(0, kEdition.staffRollTitle);
    for (const StaffLine& l : puzzleStaffLines) line(l.offset, l.text);
}

// Pages count from 1, so page 1 reads entry 0. That page places its pictures by their centres, the
// others by the top-left corner.
void drawStaffPage(int page) {
    const StaffPage& p = vsCpuStaffPages[page - 1];
    for (int i = 0; i < p.pictureCount; ++i) {
        const StaffPicture& s = p.pictures[i];
        if (page == 1) drawSpriteCentred(s.picture, s.x, s.y);
        else drawSprite(s.picture, s.x, s.y);
    }
    for (int i = 0; i < p.lineCount; ++i) {
        // The first line of page 1 comes from the edition, whatever the table holds there. Offsets
        // are used directly as screen rows here, unlike in the scrolling puzzle roll.
        const char* text = page == 1 && i == 0 ? kEdition.staffRollTitle : p.lines[i].text;
        drawSmallText(p.x, p.lines[i].offset, text);
    }
}

// The caller loads and frees from this one list, so the two passes always match.
std::vector<int> vsCpuEndingPictures() {
    std::vector<int> list;
    for (const StaffPage& p : vsCpuStaffPages) {
        for (int i = 0; i < p.pictureCount; ++i) {
            // 1008 belongs to the centre character, which stays loaded for the whole program.
            if (p.pictures[i].picture != 1008) list.push_back(p.pictures[i].picture);
        }
    }
    return list;
}

}  // namespace

PuzzleEnding puzzleEndingFor(std::int16_t node) {
    switch (node) {
    case 21: return {448, 160, 100, 200, "YOU FOUND THE TREASURE BOX."};
    case 23: return {449, 160, 124, 192, "YOU ARE GETTING MARRIED."};
    case 24: return {453, 160, 100, 200, "NOW, YOU HAVE MANY FRIENDS."};
    case 26: return {450, 160, 100, 200, "YOU HAVE EARNED A MEDAL OF HONOR."};
    case 27: return {452, 160, 100, 200, "YOU ARE NOW KING."};
    default: return {454, 160, 100, 200, "YOU CAN RELAX AND BE FREE."};
    }
}

void playPuzzleEnding(std::int16_t node) {
    logProgress("flow: ending %d", node);
    releaseKeepSurface();
    freePuzzlePictures();
    showNowLoading();
    for (int b : roundBackgrounds) loadSprite(b);
    loadSprites(177, 235);
    loadSprite(758);
    loadSprite(1741);
    loadSprite(5);
    clearMenuFlags();
    const std::vector<int> own = puzzleEndingPictures(node);
    for (int p : own) loadSprite(p);
    finishLoading();

    // The ending picture and its line.
    const PuzzleEnding e = puzzleEndingFor(node);
    clearScreen();
    drawSpriteCentred(e.picture, e.x, e.y);
    drawSmallTextCentred(160, e.textY, e.text);
    sceneSetupHook();
    flipScreen();
    playMusic(MusicIndex::Ending, 0);
    const std::uint32_t t0 = getTick();
    sceneStartHook(0, 0, 1);
    if (node == 26) {
        // The medal: the picture slides left and the medal joins it.
        holdUntil(t0, 500);
        for (int x = 160; x >= 120; --x) {
            clearScreen();
            drawSpriteCentred(450, x, 100);
            drawSmallTextCentred(160, e.textY, e.text);
            flipScreen();
            holdFor(4);
        }
        drawSpriteCentred(451, 270, 100);
        flipScreen();
        holdUntil(t0, 1000);
    } else if (own.size() == 2) {
        bool first = true;
        do {
            drawSpriteCentred(first ? 454 : 455, 160, 100);
            first = !first;
            flipScreen();
            holdFor(60);
        } while (tickDiff(getTick(), t0) < 1000);
    } else {
        holdUntil(t0, 1000);
    }
    sceneEndHook(0, 1);
    for (int p : own) freeSprite(p);

    // The staff roll over the backgrounds of the six rounds, with the centre character.
    sceneSetupHook();
    players[0].mood = Mood::Normal;
    players[1].mood = Mood::Normal;
    players[0].frameCount = 0;
    std::uint32_t deadline = getTick() + 6;
    int scroll = 0;
    bool firstFrame = true;
    for (;;) {
        std::int32_t b = (tickDiff(getTick(), t0) - 1050) / 1080;
        b = b < 0 ? 0 : (b > 5 ? 5 : b);
        drawSprite(roundBackgrounds[b], 0, 0);
        ++players[0].frameCount;
        drawVsCentreCharacter(256, 192);
        drawPuzzleStaffRoll(scroll);
        flipScreen();
        if (firstFrame) sceneStartHook(0, 0, 1);
        firstFrame = false;
        scroll += 2;
        waitForDeadline(deadline, [] { pollInput(0); });
        deadline = getTick() + 6;
        if (tickDiff(getTick(), t0) > 7500) break;
    }
    sceneEndHook(0, 1);

    // The score.
    tileSprite(758);
    drawSmallText(80, 48, "YOUR SCORE IS");
    char digits[12];
    formatInt(players[0].score, digits);
    scoreTextHook(digits);
    char text[24];
    std::snprintf(text, sizeof text, "%10s0 PTS.", digits);
    drawSmallText(120, 80, text);
    drawSpriteCentred(1741, 160, 160);
    sceneSetupHook();
    flipScreen();
    sceneStartHook(0, 0, 1);
    holdUntil(t0, 7900);

    sceneEndHook(0, 1);
    holdClosingPicture(600);
    sceneEndHook(0, 1);
    for (int b : roundBackgrounds) freeSprite(b);
    freeSprites(177, 235);
    freeSprite(758);
    freeSprite(1741);
    freeSprite(5);
    releaseKeepSurface();
    roundNumber = 0;
}

// The bubbles and the scroll are paced by frames and take about 1440 ticks. From the staff pages
// on, the end of each part is fixed relative to t0.
void playVsCpuEnding() {
    logProgress("flow: vs cpu ending");
    releaseKeepSurface();
    freeCharacterAssets(players[1].character);
    freeVsPictures();
    showNowLoading();
    const std::vector<int> pagePictures = vsCpuEndingPictures();
    loadSprites(177, 235);
    loadSprite(738);
    loadSprites(745, 755);
    for (int p : pagePictures) loadSprite(p);
    loadSprite(756);
    loadSprite(5);
    clearMenuFlags();
    finishLoading();

    int x[8], y[8];
    for (int k = 0; k < 8; ++k) {
        x[k] = pickRandom(16, 304);
        y[k] = pickRandom(200, 224);
    }
    drawSprite(756, 0, 0);
    drawSprite(745, 0, 80);
    // The opening picture with its title is kept, so each bubble frame can restore it and draw
    // over a clean copy.
    createKeepSurface(screenRect);
    saveScreenToKeep();
    sceneSetupHook();
    playMusic(MusicIndex::Ending, 0);
    const std::uint32_t t0 = getTick();
    std::uint32_t deadline = getTick() + 4;

    // Eight bubbles rise over the opening picture, one after another.
    for (int i = 0; i < 200; ++i) {
        restoreScreenFromKeep();
        for (int k = 0; k < 8; ++k) {
            // Bubble k waits at its starting place until frame 16k + 1. Bubble 7 starts at frame
            // 113 and climbs 174 pixels in the 87 frames left.
            if (16 * k < i) y[k] -= 2;
            drawSpriteCentred(746 + (i + k) % 8, x[k], y[k]);
        }
        flipScreen();
        if (i == 0) sceneStartHook(0, 0, 1);
        waitForDeadline(deadline, [] { pollInput(0); });
        deadline = getTick() + 4;
    }
    // The tall picture scrolls up; the title rides with it from half way.
    for (int i = 0; i < 160; ++i) {
        // The 240-row window moves down the picture by 2 rows a frame and ends at row 318, so the
        // staff pages carry on from row 320 without a visible jump.
        copySpriteRect(756, host::Rect{0, 2 * i, 320, 2 * i + 240}, 0, 0);
        drawSprite(745, 0, i <= 80 ? 80 : 2 * i - 80);
        flipScreen();
        waitForDeadline(deadline, [] { pollInput(0); });
        deadline = getTick() + 4;
    }
    // Sixteen staff pages, timed from the start of the music.
    for (int page = 1; page <= 16; ++page) {
        // Redrawing the background wipes the previous page.
        copySpriteRect(756, host::Rect{0, 320, 320, 560}, 0, 0);
        drawStaffPage(page);
        flipScreen();
        // Page 1 stays until tick 2100 and page 16 until 7500.
        holdUntil(t0, 1740 + 360 * page);
    }
    // The closing picture, animated on the longest course only.
    sceneEndHook(0, 1);
    // The keep surface is reused: the closing picture replaces the opening one as the image
    // restored each frame.
    drawSpriteToKeep(738, 0, 0);
    sceneSetupHook();
    deadline = getTick() + 8;
    int n = 0;
    do {
        restoreScreenFromKeep();
        ++n;
        if (course == 3) drawSpriteCentred(754 + n % 2, 200, 180);
        flipScreen();
        if (n == 1) sceneStartHook(0, 0, 1);
        waitForDeadline(deadline, [] { pollInput(0); });
        deadline = getTick() + 8;
    } while (tickDiff(getTick(), t0) < 7900);

    sceneEndHook(0, 1);
    holdClosingPicture(550);
    sceneEndHook(0, 1);
    freeSprites(177, 235);
    freeSprite(738);
    freeSprites(745, 755);
    for (int p : pagePictures) freeSprite(p);
    freeSprite(756);
    freeSprite(5);
    releaseKeepSurface();
    // The mode frees these when it ends.
    loadVsPictures();
    roundNumber = 0;
}

void showRetryScreen() {
    logProgress("flow: try again");
    releaseKeepSurface();
    freeCharacterAssets(players[1].character);
    freeVsPictures();
    loadSprite(757);
    loadSprite(1863);
    // Both pictures are needed only until they are drawn, so they are freed before the flip shows
    // the result.
    drawSprite(757, 0, 0);
    drawText16(80, 32, "TRY AGAIN");
    drawText16(120, 64, "NEXT TIME;");
    drawText16(16, 120, "MOVE UP ONE LEVEL;");
    drawSpriteCentred(1863, 160, 192);
    freeSprite(757);
    freeSprite(1863);
    clearMenuFlags();
    sceneSetupHook();
    flipScreen();
    sceneStartHook(0, 0, 1);
    holdFor(550);
    sceneEndHook(0, 1);
    roundNumber = 0;
}

// Follows the same order as showRetryScreen, but gives up the puzzle pictures and has no
// opponent's assets to free.
void showGoodScreen() {
    logProgress("flow: good");
    releaseKeepSurface();
    freePuzzlePictures();
    loadSprite(759);
    drawSprite(759, 0, 0);
    drawText16(120, 40, "GOOD");
    drawText16(16, 160, "TRY THE NEXT LEVEL;");
    freeSprite(759);
    clearMenuFlags();
    sceneSetupHook();
    flipScreen();
    sceneStartHook(0, 0, 1);
    holdFor(550);
    sceneEndHook(0, 1);
    roundNumber = 0;
}
