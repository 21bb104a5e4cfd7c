/*
 * Plays the title as a fixed list of steps, built once and then walked in order. Each step names
 * its tiles, characters, badge and duration; drawing turns it into pictures, and the loop shows it
 * until its ticks have passed or the wait asks to leave. The drawing keeps no state of its own, so
 * a frame depends on its step and the edition's settings, apart from the credit label.
 */
#include "flow/title.h"

#include "flow/attract_wait.h"
#include "flow/later_screens.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"

namespace {

// Four animation frames of 29 tiles fill 2125 to 2240; the character pictures follow directly from
// 2241.
constexpr int kFirstTile = 2125;
constexpr int kTilesPerFrame = 29;
constexpr int kLogo = 2404;
constexpr int kBadge = 4;
constexpr char kNotice[] = "(C) THE ZINDLE TEAM";

// Tile numbers of patterns 2 and 3, row by row; pattern 1 is tile 0 everywhere.
constexpr std::int16_t kPatterns[2][4][5] = {
    {{12, 13, 14, 15, 12}, {12, 16, 17, 18, 12}, {19, 20, 21, 22, 23}, {24, 25, 26, 27, 28}},
    {{2, 1, 3, 1, 4}, {1, 5, 1, 6, 1}, {7, 1, 8, 1, 9}, {1, 10, 1, 11, 1}},
};

void loadTitlePictures(bool load) {
    // One list of ranges serves both loading and freeing, so the two can't drift apart.
    auto range = load ? loadSprites : freeSprites;
    range(2125, 2240);
    range(2241, 2338);
    range(4, 5);
    if (kEdition.titleExtraPicture >= 0) range(kEdition.titleExtraPicture, kEdition.titleExtraPicture);
}

void drawTitleStep(const TitleStep& s) {
    drawTitleBackground(s.pattern, s.frame, s.characterFrame);
    if (s.badgeStep >= 0) {
        drawSprite(kLogo, 48, 12);
        // Each bounce step moves the badge 24 pixels right and up: step 3 is at (248, -38), step 0
        // lands at (176, 34).
        drawSprite(kBadge, 176 + 24 * s.badgeStep, 34 - 24 * s.badgeStep);
    }
    if (s.finalPicture) {
        if (kEdition.titleExtraPicture >= 0) drawSprite(kEdition.titleExtraPicture, kEdition.titleExtraX, kEdition.titleExtraY);
        drawFontText(64, kEdition.noticeLineY, kNotice);
    }
    // Between the logo and the two characters.
    if (s.pressStart) drawText8Centred(160, 104, "PRESS START");
}

std::vector<TitleStep> buildScript() {
    std::vector<TitleStep> out;
    auto add = [&](int phase, int pattern, int frame, int characterFrame, int ticks, int badge = -1,
                   bool press = false, bool last = false) {
        out.push_back({static_cast<std::int16_t>(phase), static_cast<std::int16_t>(pattern),
                       static_cast<std::int16_t>(frame), static_cast<std::int16_t>(characterFrame),
                       static_cast<std::int16_t>(ticks), static_cast<std::int16_t>(badge), press, last});
    };
    // A change of pattern: the old one runs on through its frames, one black step, the new one
    // settles back to frame 0.
    auto change = [&](int phase, int first, int from, int to, auto characterFrame) {
        // Starting at 1, the steps show old frames 1, 2, 3, then black, then new frames 3, 2, 1,
        // 0. Starting at 0 adds the old frame 0 in front, for nine steps.
        for (int i = first; i <= 8; ++i) {
            if (i < 4) add(phase, from, i, characterFrame(i), 4);
            else if (i == 4) add(phase, 0, 0, characterFrame(i), 4);
            else add(phase, to, 8 - i, characterFrame(i), 4);
        }
    };
    change(1, 0, 1, 2, [](int) { return 1; });
    constexpr int kPhase2[24] = {2, 3, 4, 3, 5, 6, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    for (int c : kPhase2) add(2, 2, 0, c, 6);
    // Two steps per character frame, 23 to 26. The phases join without a gap: 27 to 41 come next,
    // then 42 to 45, then 46 to 53.
    change(3, 1, 2, 3, [](int i) { return 23 + (i - 1) / 2; });
    for (int i = 0; i <= 14; ++i) add(4, 3, 0, 27 + i, 6);
    change(5, 1, 3, 1, [](int i) { return 42 + (i - 1) / 2; });
    constexpr int kBounce[8] = {3, 2, 3, 2, 1, 2, 1, 0};
    for (int i = 0; i <= 7; ++i) add(6, 1, 0, 46 + i, 4, kBounce[i]);
    // The finished title: "PRESS START" blinks, 20 ticks hidden, 20 shown.
    for (int i = 0; i < 30; ++i) add(7, 1, 0, 53, 20, 0, i % 2 == 1, true);
    return out;
}

}  // namespace

// The left character's own frames run straight into the shared ones.
int titleLeftCharacter(std::int16_t characterFrame) { return 2240 + characterFrame; }

int titleRightCharacter(std::int16_t characterFrame) {
    // The right character's own pictures run from 2294 to 2338 for frames 1 to 45. From 46 on the
    // formula equals the left one, so both sides show the same picture.
    return characterFrame <= 45 ? 2293 + characterFrame : 2240 + characterFrame;
}

void drawTitleBackground(std::int16_t pattern, std::int16_t frame, std::int16_t characterFrame) {
    if (pattern <= 0 || pattern > 3) {
        clearScreen();
    } else {
        // Twenty tiles of 64 by 60 cover the 320 by 240 screen, so no clearing is needed first.
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 5; ++c) {
                const int tile = pattern == 1 ? 0 : kPatterns[pattern - 2][r][c];
                // The mask keeps the frame within the four loaded tile sets.
                drawSprite(kFirstTile + kTilesPerFrame * (frame & 3) + tile, 64 * c, 60 * r);
            }
        }
    }
    if (characterFrame >= 1) {
        drawSpriteCentred(titleLeftCharacter(characterFrame), 96, 160);
        drawSpriteCentred(titleRightCharacter(characterFrame), 224, 160);
    }
    drawCreditLabel();
}

const std::vector<TitleStep>& titleScript() {
    static const std::vector<TitleStep> script = buildScript();
    return script;
}

void runTitleScreen() {
    const AttractSceneTrace trace("title");
    menuNetwork = 1;
    updateFileMenuItems();
    showNowLoading();
    loadTitlePictures(true);
    finishLoading();
    drawTitleBackground(1, 0, 1);
    flipScreen();
    titleStartHook(0, 0);
    playMusic(MusicIndex::Title, 0);
    for (const TitleStep& s : titleScript()) {
        // The title's steps stand for fixed ticks in every edition.
        const std::uint32_t deadline = frameDeadline(static_cast<std::uint32_t>(s.ticks));
        drawTitleStep(s);
        flipScreen();
        // Leaving early still frees the pictures, but skips the scene end hook that a full run
        // reaches.
        if (attractWait(deadline)) {
            loadTitlePictures(false);
            return;
        }
    }
    sceneEndHook(0, 1);
    loadTitlePictures(false);
}
