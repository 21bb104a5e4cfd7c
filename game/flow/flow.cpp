#include "flow/flow.h"

#include <cstdio>

#include "flow/later_screens.h"
#include "flow/puzzle_mode.h"
#include "flow/select_screens.h"
#include "flow/vs_cpu_mode.h"
#include "flow/vs_mode.h"
#include "netplay/session.h"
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

// Text beyond 79 characters is cut off. A format with no conversion simply ignores the value.
void logProgress(const char* format, int value) {
    char text[80];
    std::snprintf(text, sizeof text, format, value);
    logTrace(text);
}

// Uses the FNV-1a constants, but mixes in each whole index instead of single bytes. Indices are
// visited in rising order, so equal sets give equal digests whatever order they were loaded in.
std::uint32_t loadedPicturesDigest() {
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < MAX_PICTURES; ++i) {
        if (spriteLoaded(i)) h = (h ^ static_cast<std::uint32_t>(i)) * 16777619u;
    }
    return h;
}

std::int16_t creditsForSetting(std::int16_t setting) {
    // Settings 1 to 4 give 0, 3, 6 and 9, and the 0 is then raised to 1.
    const int n = 3 * (setting - 1);
    return static_cast<std::int16_t>(n < 1 ? 1 : n);
}

AttractNext attractNext(int step, std::int16_t command) {
    if (command == Command::GameStart) return {AttractNext::StartGame, 0};
    if (command == Command::Network) return {AttractNext::Network, 0};
    if (command == Command::Fire) {
        // Fire on a title screen starts a game; anywhere else it goes back to its half's title.
        if (step == 1 || step == 4) return {AttractNext::StartGame, 0};
        return {AttractNext::Step, step < 4 ? 1 : 4};
    }
    if (step >= 8) return {AttractNext::TopOfLoop, 0};
    return {AttractNext::Step, step + 1};
}

void runAttractStep(int step) {
    switch (step) {
    case 1:
    case 4:
        runTitleScreen();
        // A title screen enables the Network command only while it runs.
        menuNetwork = 0;
        break;
    case 2:
    case 6: playLogoScroll(); break;
    case 3: runPuzzleDemo(); break;
    case 5: runHowToPlayDemo(); break;
    case 7: runVsCpuDemo(); break;
    default: playOpeningScene(); break;
    }
}

void playLogoScroll() {
    loadSprite(1);
    loadSprites(14, 29);
    sceneSetupHook();
    int i = 0;
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    for (int frame = 0; frame < 64; ++frame) {
        ++i;
        struct Band { int top, bottom, shift; };
        const Band bands[3] = {{0, 100, i}, {100, 160, 2 * i}, {160, 240, 3 * i}};
        for (const Band& b : bands) {
            const int shift = b.shift % 320;
            copySpriteRect(1, host::Rect{shift, b.top, 320, b.bottom}, 0, b.top);
            if (shift > 0) copySpriteRect(1, host::Rect{0, b.top, shift, b.bottom}, 320 - shift, b.top);
        }
        drawSprite(14 + frame % 16, 56, 80);
        drawCreditLabel();
        flipScreen();
        if (i == 1) sceneStartHook(0, 0, 1);
        if (i == 56) sceneEndHook(0, 1);
        bool leave = false;
        if (i < 56) {
            waitForDeadline(deadline, [&] {
                if (leave) return;
                if (pollInput(1) && (commandCode == Command::Fire || commandCode == Command::GameStart ||
                                      commandCode == Command::Network))
                    leave = true;
            });
        } else {
            while (!tickReached(getTick(), deadline)) {
            }
        }
        if (leave) break;
        deadline = frameDeadline(FRAME_TICKS);
    }
    freeSprite(1);
    freeSprites(14, 29);
}

namespace {

// Stays for more than 100 ticks and for as long as channel 1 plays. If the sound never starts, the
// time alone ends it.
void showOpeningPicture() {
    clearScreenGrey();
    loadSprite(0);
    drawSprite(0, 0, 0);
    freeSprite(0);
    drawCreditLabel();
    sceneSetupHook();
    flipScreen();
    playSound(Sfx::OpeningJingle);
    sceneStartHook(0, 0, 1);
    // Neither messages nor input are read here: the picture stands while its sound plays.
    const std::uint32_t start = getTick();
    // The clock is read first in every pass, so a clock that only moves when read moves on.
    while (tickDiff(getTick(), start) <= 100 || isMusicPlaying(1)) {
    }
}

// A started game: a credit, the select screens and the chosen mode.
void startGame() {
    --credits;
    gameMode = options.gameMode;
    sceneEndHook(0, 1);
    roundEndHook(0, 0, 1);
    playSound(Sfx::Start);
    const int background = gameMode == 2 ? 2355 : 30;
    // This limit is used for both the load and the later free, so the two ranges agree.
    const int lastPicture = gameMode == 2 ? 80 : 78;
    loadSprite(background);
    loadSprites(31, lastPicture);
    createKeepSurface(host::Rect{0, 0, 352, 272});
    // Steps of 32 place 11 columns and 9 rows, enough to reach every edge of the 352 by 272
    // surface.
    for (int x = 0; x <= 320; x += 32) {
        for (int y = 0; y <= 256; y += 32) drawSpriteToKeep(background, x, y);
    }
    // The tiles are already on the keep surface. Picture 30 stays loaded until the select screens
    // are done.
    if (gameMode == 2) freeSprite(2355);
    sceneSetupHook();
    playMusic(MusicIndex::Select, 1);
    setFileMenu({.gameStart = 0, .network = 0, .returnToDemo = 0, .attract = 0});

    std::int16_t play = 1;
    std::int16_t chosenCourse = 0;
    runSelectScreens(play, chosenCourse);

    releaseKeepSurface();
    sceneEndHook(0, 1);
    roundEndHook(0, 0, 1);
    // Everything the select screens loaded goes, 79 and 80 of the "2X" rules too.
    if (gameMode != 2) freeSprite(30);
    freeSprites(31, lastPicture);
    // A puzzle game outside mode 2 leaves course as it was. The play choices 1, 2 and 3 become
    // playMode 0, 1 and 2.
    if (play != 1 || gameMode == 2) course = chosenCourse;
    playMode = static_cast<std::int16_t>(play - 1);
    if (play == 1) runPuzzleMode();
    else if (play == 2) runVsCpuMode();
    else runVsMode();
}

}  // namespace

void runGameFlow() {
    for (;;) {
        continueOffer = 0;
        gamePlaying = 0;
        credits = creditsForSetting(options.creditsSetting);
        playMode = 0;
        setFileMenu({.gameStart = 1, .network = 1, .returnToDemo = 0, .attract = 1});
        logProgress("flow: top, pictures %08x", static_cast<int>(loadedPicturesDigest()));
        showOpeningPicture();

        if (lobbyLaunch) {
            // Cleared before the attempt, so one launch request is tried once. If the start fails,
            // the message is shown and the normal attract cycle follows.
            lobbyLaunch = 0;
            if (startNetworkPlay()) {
                vs_net();
                continue;
            }
            showFullScreenMessage("Abort Network Play Initialize");
        }
        sceneEndHook(0, 1);

        int step = 1;
        for (;;) {
            runAttractStep(step);
            const AttractNext next = attractNext(step, commandCode);
            if (next.kind == AttractNext::Step) {
                step = next.step;
                continue;
            }
            if (next.kind == AttractNext::StartGame) startGame();
            else if (next.kind == AttractNext::Network) vs_net();
            // A finished game, network play and the end of the cycle all leave here, and the outer
            // loop starts over.
            break;
        }
        continueOffer = 0;
        gamePlaying = 0;
    }
}
