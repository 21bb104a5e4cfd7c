/*
 * Plays a scripted scene of OPENING_FRAMES frames in which the frame number decides what happens.
 * The background is drawn once into the keep surface, and each frame restores it, draws the
 * walker, advances and draws the hopper, flips and waits. The hopper's position and speed carry
 * over from frame to frame, so its steps must run once per frame and in order. A true result of
 * the wait cuts the scene short.
 */
#include "flow/opening.h"

#include "flow/attract_wait.h"
#include "flow/later_screens.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"

namespace {

constexpr int kFirst = 2356, kLast = 2388;
constexpr int kBackground = 1;
constexpr std::int16_t kGround = 176;

// Only the speed is set here; the move begins on the next frame. A leap of vy -22 lands 10 frames
// later and one of -36 lands 17 later, so the scripted frames leave each leap time to land.
void leap(Hopper& h, std::int16_t vx, std::int16_t vy, bool sound) {
    h.vx = vx;
    h.vy = vy;
    h.p = 2356;
    if (sound) playSound(Sfx::Hop);
}

// The walker's picture while he reacts to the hopper's last leap (frames 129..142).
int reactionPicture(int i) {
    switch (i) {
    case 129: return 2377;
    case 130: case 131: return 2378;
    case 132: return 2379;
    case 133: case 134: case 137: case 138: return 2380;
    default: return 2381;
    }
}

void drawOpeningFrame(int i, Hopper& hopper) {
    if (i < 60) drawSprite(2388, 240, 48);
    if (i < 80) drawSprite(2388, 192, 24);
    if (i < 100) drawSprite(2388, 144, 64);
    if (i <= 30) {
        // He moves from x = -40 on frame 0 to 80 on frame 30, where he then stands, with two
        // frames to each of eight pictures.
        drawSpriteCentred(2364 + (i / 2) % 8, 4 * i - 40, 192);
        if (i == 3 || i == 13 || i == 23) playSound(Sfx::Footstep);
    }
    if (i == 31 || i == 32) drawSprite(2363, 88, 160);
    if (i >= 31 && i <= 128) drawSpriteCentred(standingWalkerPicture(i, hopper.y), 80, 192);
    if (i >= 129 && i <= 142) {
        if (i >= 141) drawSprite(2363, 88, 160);
        drawSpriteCentred(reactionPicture(i), 80, 192);
    }
    if (i >= 143) {
        drawSpriteCentred(2382 + (i / 2) % 6, 80 + 6 * (i - 142), 192);
        if ((i - 142) % 6 == 3) playSound(Sfx::Footstep);
    }
    if (i >= 20) {
        stepHopper(hopper, i);
        drawSpriteCentred(hopper.p, hopper.x, hopper.y);
    }
}

}  // namespace

void stepHopper(Hopper& h, int i) {
    switch (i) {
    case 20:
        h.x = 352;
        h.y = kGround;
        leap(h, -4, -22, false);
        return;
    case 35: leap(h, -4, -22, false); return;
    case 50: case 90: leap(h, -2, -36, true); return;
    case 70: leap(h, -2, -38, true); return;
    case 110: case 125: leap(h, 0, -26, true); return;
    case 140:
        h.p = 2360;
        playSound(Sfx::Hop);
        return;
    case 141:
        h.x = static_cast<std::int16_t>(h.x + 8);
        h.y = static_cast<std::int16_t>(h.y - 8);
        h.p = 2360;
        return;
    case 142: case 143:
        h.x = static_cast<std::int16_t>(h.x + 16);
        h.y = static_cast<std::int16_t>(h.y - 16);
        h.vx = 16;
        h.vy = -16;
        h.p = 2361;
        return;
    default: break;
    }
    h.vy = static_cast<std::int16_t>(h.vy + 4);
    h.x = static_cast<std::int16_t>(h.x + h.vx);
    h.y = static_cast<std::int16_t>(h.y + h.vy);
    h.p = 2356;
    if (h.vy > 4) h.p = 2358;
    if (h.vy < 0) h.p = 2357;
    if (h.vx > 0) h.p = 2362;
    if (h.y >= kGround) {
        // On the ground gravity still gives vy 4 each frame, so y reaches 180 and is put back to
        // 176; only a faster fall, as after a leap, shows the landing picture.
        if (h.vy > 4) h.p = 2359;
        h.vx = 0;
        h.vy = 0;
        h.y = kGround;
    }
}

int standingWalkerPicture(int i, std::int16_t hopperY) {
    if (i <= 50) return 2372;
    // His pose follows the hopper: high above him, in the air, or on the ground.
    if (hopperY < 80) return 2374;
    if (hopperY < 176) return 2373;
    return 2372;
}

void playOpeningScene() {
    const AttractSceneTrace trace("opening");
    loadSprites(kFirst, kLast);
    createKeepSurface(screenRect);
    loadSprite(kBackground);
    drawSpriteToKeep(kBackground, 0, 0);
    freeSprite(kBackground);
    sceneSetupHook();
    Hopper hopper;
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    bool left = false;
    for (int i = 0; i < OPENING_FRAMES && !left; ++i) {
        restoreScreenFromKeep();
        drawOpeningFrame(i, hopper);
        flipScreen();
        if (i == 0) sceneStartHook(0, 0, 1);
        left = attractWait(deadline);
        deadline = frameDeadline(FRAME_TICKS);
    }
    // An early exit skips the end hook, but the keep surface and the pictures are released either
    // way.
    if (!left) sceneEndHook(0, 1);
    releaseKeepSurface();
    freeSprites(kFirst, kLast);
}
