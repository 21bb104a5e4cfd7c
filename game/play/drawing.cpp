#include "play/drawing.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/game_state.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "play/cell_kinds.h"
#include "play/play_trace.h"
#include "play/ceiling.h"
#include "play/character_frames.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/shooter.h"

std::int16_t machineBobY = 0;

namespace {

// Pictures 271 and 263 start runs of five and seven frames: frame 7 turns 271 into 273. A kind
// outside the tables gives 0, which the caller skips.
int kindPicture(int kind, int frame) {
    if (kind < 0 || kind > 23) return 0;
    const int p = playMode == 0 ? bubbleSprites[kind] : vsBubbleSprites[kind];
    if (p == 271) return 271 + frame % 5;
    if (p == 263) return 263 + frame % 7;
    return p;
}

void drawAimGuide(PlayerRecord& p) {
    // A guide found on target sets guideOnTarget, and the next call only clears it and draws
    // nothing, so the guide blinks while the aim is good.
    if (!p.aimGuide || p.shotVY != 0 || p.guideOnTarget != 0) {
        p.guideOnTarget = 0;
        return;
    }
    // The trial shot flies on its own copy, so the real shot position stays untouched.
    ShotFlight s{p.shotX, p.shotY, 0, 0, p.leftWall, p.rightWall};
    launchVelocity(p.angle, s.vx, s.vy);
    const int dot = isColourKind(p.currentColour) ? 812 + p.currentColour : 819;
    ShotContact contact{};
    // Every launch climbs, so the trial flight meets the ceiling line in a few hundred quarter steps.
    for (int k = 1; k < 4096; ++k) {
        std::int16_t x, y;
        flightQuarterStep(s, x, y);
        // Every fourth step gets a dot, and the phase moves with frameCount, so the dots seem to
        // run along the path: frame 5 marks steps 1, 5, 9 and so on.
        if (k % 4 == p.frameCount % 4) playPicture(dot, x, y);
        if (testShotCollision(x, y, contact)) break;
    }
    const int c = p.currentColour;
    if (c == 9 || (c >= 1 && c <= 8 && contact.colourFlags[c]) || contact.starObject >= 0) p.guideOnTarget = 1;
}

void drawLauncher(const PlayerRecord& p, int w) {
    const int lx = p.launcherX, ly = p.launcherY;
    if (p.character == 14) {
        playPicture(760, lx + 8 * w, ly + 8);
        playPicture(761 + p.angle / 2, lx, ly);
        return;
    }
    if (currentPlayer == 0) {
        playPicture(821 + p.angle % 9, lx, ly + 8);
        playPicture(830, lx + 48, ly + 8);
        playPicture(831, lx + 40, ly + 24);
    } else {
        playPicture(832 + p.angle % 9, lx, ly + 8);
        playPicture(841, lx - 48, ly + 8);
        playPicture(842, lx - 40, ly + 24);
    }
    playPicture(926 + p.angle, lx, ly);
}

void drawMachine(PlayerRecord& p, int w) {
    const int f = p.frameCount, t = p.moodTimer, ly = p.launcherY;
    int x0 = p.launcherX - 40 * w;
    const auto flames = [&](int y, bool flicker) {
        if (!flicker || pickRandom(0, 2) == 1) playPicture(1644 + f % 3, x0 - 16, y + 40);
        if (!flicker || pickRandom(0, 2) == 1) playPicture(1647 + f % 3, x0 + 24, y + 40);
    };
    switch (p.mood) {
    case Mood::Normal:
    case Mood::FewColours:
    case Mood::Won: {
        static constexpr int kOffset[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        static constexpr int kDx[8] = {-32, -40, -40, -40, -40, -40, -40, -40};
        static constexpr int kDy[8] = {0, -16, -16, -16, -16, -16, -16, -16};
        const int g = f % 80;
        const int y = g < 40 ? ly - g : ly - (80 - g);
        machineBobY = static_cast<std::int16_t>(y);
        playPicture(1613, x0, y);
        const int j = (f / 2) % 8;
        playPicture(1616 + kOffset[j], x0 + kDx[j], y + kDy[j]);
        playPicture(1621 + kOffset[j], x0 - kDx[j], y + kDy[j]);
        flames(y, false);
        break;
    }
    case Mood::Danger: {
        const int g = f % 20;
        const int y = g < 10 ? ly - g : ly - (20 - g);
        machineBobY = static_cast<std::int16_t>(y);
        playPicture(1613, x0, y);
        playPicture(1627 + (f / 2) % 2, x0 - 40, y + 8);
        playPicture(1631 + (f / 2) % 2, x0 + 40, y + 8);
        flames(y, true);
        break;
    }
    case Mood::AfterDrop: {
        const int y = machineBobY;
        playPicture(1613, x0, y);
        if ((f / 2) % 2 == 0) {
            playPicture(1620, x0 - 40, y - 16);
            playPicture(1625, x0 + 40, y - 16);
        } else {
            playPicture(1641, x0 - 40, y - 32);
            playPicture(1643, x0 + 40, y - 32);
        }
        flames(y, false);
        break;
    }
    case Mood::AfterGarbage: {
        const int y = machineBobY;
        x0 += pickRandom(0, 4) - 2;
        playPicture(1613, x0, y);
        playPicture(1627, x0 - 40, y + 8);
        playPicture(1631, x0 + 40, y + 8);
        int u = 16 - t;
        if (u > 14) u = 14;
        playPicture(1726 + u, x0, y - 16);
        playPicture(1740 - u, x0, y + 16);
        break;
    }
    case Mood::Lost: {
        greyOutBottomRow();
        if (p.moodAnimFrame < 1000) ++p.moodAnimFrame;
        const int a = p.moodAnimFrame;
        if (a <= 6) {
            playPicture(1650, x0, ly + 8 * a - 56);
        } else if (a <= 8) {
            playPicture(a == 7 ? 1651 : 1652, x0, ly);
        } else if (a == 9) {
            playPicture(1652, x0, ly);
            playPicture(2117, x0, ly);
            playEffect(Sfx::HardLanding);
        } else if (a <= 16) {
            playPicture(a + 2108, x0, ly);
        } else if (a <= 24) {
            playPicture(1714, x0, ly + 4 * a - 100);
        } else {
            const int q = 1715 + (a - 25) / 2;
            playPicture(q > 1717 ? 1717 : q, x0, ly + 16);
        }
        break;
    }
    default:
        break;
    }
}

void drawCharacter(PlayerRecord& p, int w) {
    if (p.character == 14) {
        drawMachine(p, w);
        return;
    }
    if (p.mood == Mood::Lost) greyOutBottomRow();
    const CharacterPose pose = characterPose(p.character, p.mood, p.frameCount, p.moodTimer, p.moodAnimFrame);
    if (pose.picture == 0) return;
    const int x = p.launcherX - 40 * w;
    const int feet = p.launcherY + 32;
    playPicture(pose.picture, x + pose.dx, feet - spriteRect(pose.picture).height() / 2 + pose.dy);
    if (p.character == 15) {
        // The second piece rides on the same anchor.
        playPicture(1700 + (p.frameCount / 3) % 4, x + pose.dx, feet - 24 + pose.dy);
    }
    if (p.character == 11) {
        playPicture(1536 + p.frameCount % 6, x, feet - spriteRect(1536).height() / 2 - 44);
    }
}

void drawScoreAndGarbage(const PlayerRecord& p) {
    char digits[16] = "";
    if (p.score != 0) std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(p.score));
    char text[32];
    // The score is kept in tens: 12 prints as 120, and a score of 0 leaves just the final 0.
    std::snprintf(text, sizeof text, currentPlayer == 0 ? "P1%9s0" : "P2%9s0", digits);
    if (!attractMode && !(currentPlayer == 1 && playMode == 1)) {
        playText8(currentPlayer == 0 ? 8 : 216, 4, text);
    }
    if (p.garbagePending != 0) {
        const int step = currentPlayer == 0 ? -1 : 1;
        int x = currentPlayer == 0 ? 144 : 176;
        // Pending garbage of 16 gives two pictures worth seven and two worth one, laid outward
        // from the middle of the screen.
        for (int i = 0; i < p.garbagePending / 7; ++i, x += 12 * step) playPicture(712, x, 176);
        for (int i = 0; i < p.garbagePending % 7; ++i, x += 8 * step) playPicture(711, x, 176);
    }
}

void drawHurryAndGarbage(PlayerRecord& p, int w) {
    const int idle = p.frameCount - p.lastShotFrame;
    if (idle > 108) {
        // Counts down towards 180 idle frames in steps of 12: idle 109 gives q 5 and r 11, which
        // sounds the tick and shows picture 804 for the first player.
        const int q = (180 - idle) / 12, r = (180 - idle) % 12;
        if (r >= 6) {
            playPicture(799 + q + 7 * currentPlayer, p.launcherX - 64 * w, p.launcherY);
            if (r == 11) playEffect(Sfx::Tick);
        } else {
            playPicture(805 + 7 * currentPlayer, p.launcherX - 64 * w, p.launcherY);
        }
    }
    for (int c = 0; c <= 6; ++c) {
        GarbageSlot& g = p.garbageSlots[c];
        if (g.kind == CellKind::Empty || g.kind < 0 || g.kind > 23) continue;
        std::int16_t x = static_cast<std::int16_t>(c), y = g.row;
        cellToPixel(x, y);
        ++g.anim;
        playPicture(vsBubbleSprites[g.kind] + 15, x, y);
    }
}

}  // namespace

void drawPlayerHud() {
    PlayerRecord& p = player();
    const int w = 1 - 2 * currentPlayer;
    drawAimGuide(p);
    drawLauncher(p, w);
    if (p.moodTimer != 0) {
        --p.moodTimer;
        if (p.moodTimer <= 0) checkDanger();
    }
    drawCharacter(p, w);
    const bool showBubbles = playMode == 0 || (p.clearFrame == 0 && p.missFrame == 0);
    if (showBubbles) {
        // Kinds without a picture of their own (0) show nothing.
        const int loaded = kindPicture(p.currentColour, p.frameCount);
        const int next = kindPicture(p.nextColour, p.frameCount);
        if (loaded) playPicture(loaded, p.shotX / 256, p.shotY / 256);
        if (next) playPicture(next, p.launcherX + 40 * w, p.launcherY + 16);
    }
    drawScoreAndGarbage(p);
    if (p.mood != Mood::Lost && p.mood != Mood::Won) drawHurryAndGarbage(p, w);
}
