#include "flow/game_over.h"

#include "flow/flow.h"

#include <array>
#include <span>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "play/player.h"

std::int16_t centreAnimType = 2;
std::int16_t centreAnimStart = 1;

namespace {
// The six idle animations; each picture stands for two frames.
constexpr std::array<int, 6> kIdle0{989, 990, 991, 992, 991, 990};
// A repeated entry holds its picture longer: 993 twice in a row stays for four frames.
constexpr std::array<int, 13> kIdle1{989, 990, 991, 992, 993, 993, 994, 994, 993, 993, 992, 991, 990};
constexpr std::array<int, 12> kIdle2{989, 999, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
constexpr std::array<int, 20> kIdle3{989, 990, 991, 992, 993, 994, 995, 996, 997, 996,
                                     997, 996, 997, 996, 995, 994, 993, 992, 991, 990};
constexpr std::array<int, 4> kIdle4{989, 998, 998, 998};
constexpr std::array<int, 10> kIdle5{989, 1012, 1013, 1014, 1013, 1014, 1013, 1014, 1013, 1012};
// The number of entries is tied to the range check and to the random pick in
// vsCentreCharacterPicture, so all three change together.
const std::span<const int> centreIdleAnimations[6] = {kIdle0, kIdle1, kIdle2, kIdle3, kIdle4, kIdle5};
}  // namespace

int vsCentreCharacterPicture() {
    const PlayerRecord& p0 = players[0];
    const PlayerRecord& p1 = players[1];
    if (p0.frameCount <= 1) {
        centreAnimType = 2;
        centreAnimStart = 1;
    }
    if (p0.mood == Mood::Won) return 1010 + (p0.frameCount / 2) % 2;
    if (p1.mood == Mood::Won) return 1015 + (p1.frameCount / 2) % 2;
    if (centreAnimType < 0 || centreAnimType > 5) centreAnimType = 2;
    const auto list = centreIdleAnimations[centreAnimType];
    const int n = static_cast<int>(list.size());
    const std::int32_t d = p0.frameCount - centreAnimStart;
    // Before its start frame an animation shows its first picture.
    const std::int32_t step = d > 0 ? d / 2 : 0;
    const std::int32_t half = d > 0 ? d % 2 : 0;
    const int index = static_cast<int>(step % n);
    const int picture = list[index];
    if (index == n - 1 && half == 1) {
        centreAnimType = static_cast<std::int16_t>(pickRandom(0, 5));
        centreAnimStart = static_cast<std::int16_t>(p0.frameCount + 1);
    }
    return picture;
}

void drawVsCentreCharacter(std::int16_t x, std::int16_t y) { drawSprite(vsCentreCharacterPicture(), x, y); }

void playGameOverScene() {
    logProgress("flow: game over");
    loadSprite(9);
    tileSprite(9);
    freeSprite(9);
    createKeepSurface(screenRect);
    saveScreenToKeep();
    loadSprite(7);
    // 406 doubles as a bubble picture of puzzle mode, which still holds it and frees it itself.
    const bool pieceHeld = spriteLoaded(406);
    if (!pieceHeld) loadSprite(406);
    drawSpriteCentred(7, 160, 120);
    sceneSetupHook();
    flipScreen();
    sceneStartHook(0, 0, 1);
    playMusic(MusicIndex::GameOver, 0);

    struct Piece { int x = 160, y = 0, vx = 0, vy = 1; };
    Piece a, b;
    // The first deadline is the present, so the first frame does not wait.
    std::uint32_t deadline = getTick();
    for (int f = 0; f < 60; ++f) {
        restoreScreenFromKeep();
        // The first piece falls from frame 20 and reaches y 90 at frame 25. At frame 26 the big
        // picture drops 8 pixels for that one frame and the piece is thrown back: -16 plus the
        // usual 4 gives -12, so y becomes 78. The second piece does the same six frames later,
        // slightly slower.
        if (f == 26) {
            drawSpriteCentred(7, 160, 128);
            a.vy = -16;
            a.vx = 3;
        } else if (f == 32) {
            drawSpriteCentred(7, 160, 128);
            b.vy = -15;
            b.vx = 3;
        } else {
            drawSpriteCentred(7, 160, 120);
        }
        for (Piece* p : {&a, &b}) {
            if (f < (p == &a ? 20 : 26)) continue;
            p->vy += 4;
            p->y += p->vy;
            p->x += p->vx;
            drawSpriteCentred(406, p->x, p->y);
        }
        flipScreen();
        waitForDeadline(deadline, [] { pollInput(1); });
        deadline = frameDeadline(FRAME_TICKS);
    }
    releaseKeepSurface();
    freeSprite(7);
    if (!pieceHeld) freeSprite(406);
}
