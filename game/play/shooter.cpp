#include "play/shooter.h"

#include "platform/game_state.h"
#include "platform/input_codes.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "play/ceiling.h"
#include "play/cell_kinds.h"
#include "play/colours.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/play_trace.h"
#include "play/player.h"

// A quarter sine wave in 32 steps, scaled to 4096; read backwards from 32 it gives the cosine.
const std::int16_t shotSineTable[33] = {0,    201,  401,  601,  799,  995,  1189, 1380, 1567, 1751, 1931,
                                        2106, 2276, 2440, 2598, 2751, 2896, 3035, 3166, 3290, 3406, 3513,
                                        3612, 3703, 3784, 3857, 3920, 3973, 4017, 4052, 4076, 4091, 4096};

namespace {

constexpr int kMinAngle = 1, kMaxAngle = 61;

std::int16_t clampAngle(int a) {
    return static_cast<std::int16_t>(a < kMinAngle ? kMinAngle : (a > kMaxAngle ? kMaxAngle : a));
}

bool cellFree(const PlayerRecord& p, int c, int r) {
    if (c < 0 || c >= 20 || r < 0 || r >= 20) return false;
    return p.grid[c][r] == CellKind::Empty;
}

// A cell the field can hold a bubble in: within the columns of its row and above the losing line.
bool cellInField(const PlayerRecord& p, int c, int r) {
    if (r < fieldMinRow || r > fieldMaxRow + 2) return false;
    // Shifted rows hold one bubble fewer: in layout 0 even rows end at column 16 and odd ones at
    // 15.
    const int parity = fieldLayout == 2 ? (r + p.ceilingDrop) % 2 : r % 2;
    return c >= fieldMinCol && c <= fieldMaxCol - parity;
}

}  // namespace

// Removes touched bubbles one at a time, testing the same point again after each, since a shot can
// touch several. Returns false once nothing is touched and the shot flies on; contact without an
// object, or with a LightStill bubble, stops it and returns true.
bool pierceBubbles(std::int16_t x, std::int16_t y, ShotContact& contact) {
    PlayerRecord& p = player();
    for (;;) {
        const std::int16_t slot = contact.touchedObject;
        if (slot < 0 || bubbleObjects[slot].kind == CellKind::LightStill) break;
        BubbleObject& o = bubbleObjects[slot];
        cutCellFromRegion(slot);
        p.grid[o.col][o.row] = CellKind::Empty;
        p.gridObject[o.col][o.row] = 0;
        o.kind = CellKind::Empty;
        if (!testShotCollision(x, y, contact)) return false;
    }
    stopMusic(MusicChannel::Shooter - currentPlayer);
    return true;
}

namespace {

// The kind's effect when the shot has come to rest; the piercing bubble decides for itself whether it
// stops. Returns false while a piercing bubble flies on.
bool land(PlayerRecord& p, std::int16_t& x, std::int16_t& y, ShotContact& contact) {
    const std::int16_t kind = p.currentColour;
    if (kind == CellKind::Piercing && !pierceBubbles(x, y, contact)) return false;
    if (!snapLandingCell(x, y)) {
        // No room anywhere near: the bubble falls away.
        const std::int16_t slot = spawnFreeObject(kind, x, y, ObjectState::Falling, bubbleSprites[kind], 1);
        if (slot >= 0) bubbleObjects[slot].ay = 2;
        return true;
    }
    const std::int16_t c = p.landCol, r = p.landRow;
    if (kind == CellKind::Star) {
        if (contact.touchedKind != CellKind::Empty) {
            // The star enters the field as the touched kind, so it belongs to the colour about to
            // be erased.
            spawnGridObject(contact.touchedKind, c, r, ObjectState::Idle, bubbleSprites[CellKind::Star], 0);
            eraseColour(contact.touchedKind);
        } else {
            std::int16_t cx = c, cy = r;
            cellToPixel(cx, cy);
            spawnFreeObject(CellKind::Effect, cx, cy, ObjectState::Vanish, bubbleSprites[CellKind::Star], 0);
            playEffect(Sfx::Erase);
        }
    } else if (kind == CellKind::Piercing) {
        spawnGridObject(CellKind::Piercing, c, r, ObjectState::Idle, bubbleSprites[CellKind::Piercing], 0);
        eraseColour(CellKind::Piercing);
    } else {
        spawnGridObject(kind, c, r, ObjectState::Landing, bubbleSprites[kind], 0);
        if (contact.starObject >= 0) {
            // The star in the field takes the shot's colour in both its object and the grid, which
            // must agree, before that colour is erased.
            BubbleObject& star = bubbleObjects[contact.starObject];
            star.kind = kind;
            p.grid[star.col][star.row] = kind;
            eraseColour(kind);
        } else {
            resolveMatch();
        }
    }
    return true;
}

std::int16_t tail(PlayerRecord& p) {
    p.shotVX = p.shotVY = 0;
    p.shotX = p.launcherX * 256 + 128;
    p.shotY = p.launcherY * 256 + 128;
    p.currentColour = p.nextColour;
    p.lastShotFrame = p.frameCount;
    if (findLowestRow() < 0) return 2;
    p.nextColour = chooseNextColour();
    checkDanger();
    if (p.mood == Mood::Lost) return 1;
    if (!attractMode) --p.shotsToDrop;
    if (p.shotsToDrop == 1) playEffect(Sfx::LastShot);
    if (p.shotsToDrop <= 0) {
        lowerCeiling();
        if (p.mood == Mood::Lost) return 1;
    }
    p.launcherReady = 1;
    return 0;
}

}  // namespace

// Tries the cell at the contact point, then the cell of the last free position, then the six
// neighbours of the contact cell in order. On failure it returns 0 and leaves landCol and landRow
// as they were.
int snapLandingCell(std::int16_t x, std::int16_t y) {
    PlayerRecord& p = player();
    setFieldBounds();
    std::int16_t c = x, r = y;
    pixelToCell(c, r);
    const std::int16_t hitCol = c, hitRow = r;
    if (!cellInField(p, c, r) || !cellFree(p, c, r)) {
        c = p.lastFreeX;
        r = p.lastFreeY;
        pixelToCell(c, r);
    }
    if (!cellInField(p, c, r) || !cellFree(p, c, r)) {
        bool found = false;
        for (int i = 1; i <= 6 && !found; ++i) {
            neighbourCell(hitCol, hitRow, i, c, r);
            found = cellInField(p, c, r) && cellFree(p, c, r);
        }
        if (!found) return 0;
    }
    p.landCol = c;
    p.landRow = r;
    return 1;
}

// Angle 31 is straight up and lower angles lean right. Angle 15 gives index 16 and a 45 degree
// shot, (2896, -2896); the clamp holds the index to 30, so the shot always climbs by at least 401.
void launchVelocity(std::int16_t angle, std::int32_t& vx, std::int32_t& vy) {
    const int d = 31 - clampAngle(angle);
    const int a = d < 0 ? -d : d;
    vx = d >= 0 ? shotSineTable[a] : -shotSineTable[a];
    vy = -shotSineTable[32 - a];
}

int flightQuarterStep(ShotFlight& s, std::int16_t& px, std::int16_t& py) {
    int bounces = 0;
    s.x += s.vx / 4;
    s.y += s.vy / 4;
    // The overshoot is mirrored back inside: with the wall at 8192, an x of 8000 becomes 8384.
    if (s.x < s.leftWall) {
        s.x = 2 * s.leftWall - s.x;
        s.vx = -s.vx;
        ++bounces;
    }
    if (s.x >= s.rightWall) {
        s.x = 2 * s.rightWall - s.x;
        s.vx = -s.vx;
        ++bounces;
    }
    px = static_cast<std::int16_t>(s.x / 256);
    py = static_cast<std::int16_t>(s.y / 256);
    return bounces;
}

void turnLauncher() {
    PlayerRecord& p = player();
    if (p.inputCode == InputCode::Down) p.inputCode = p.angle > 31 ? InputCode::Left : InputCode::Right;
    if (p.inputCode == InputCode::Up) {
        if (p.angle > 31) {
            p.inputCode = InputCode::Right;
        } else if (p.angle < 31) {
            p.inputCode = InputCode::Left;
        }
    }
    const int code = p.inputCode;
    if (code == InputCode::Right) {
        if (p.angle > kMinAngle) {
            --p.angle;
            playEffect(Sfx::LauncherTurn);
        }
    } else if (code == InputCode::Left) {
        if (p.angle < kMaxAngle) {
            ++p.angle;
            playEffect(Sfx::LauncherTurn);
        }
    } else if (code == InputCode::TwoRight) {
        if (p.angle > kMinAngle) {
            --p.angle;
            playEffect(Sfx::LauncherTurn);
            if (p.angle > kMinAngle) --p.angle;
        }
    } else if (code == InputCode::TwoLeft) {
        if (p.angle < kMaxAngle) {
            ++p.angle;
            playEffect(Sfx::LauncherTurn);
            if (p.angle < kMaxAngle) ++p.angle;
        }
    } else if (code >= InputCode::SetAngle && code <= InputCode::LastSetAngle) {
        // Only 11..71 are real angles; anything beyond is held at the nearest end of the launcher.
        p.angle = clampAngle(code - InputCode::SetAngle);
        playEffect(Sfx::LauncherTurn);
    }
}

bool fireAndTurnLauncher() {
    PlayerRecord& p = player();
    if (p.launcherReady == 1 && (p.inputCode == InputCode::Fire || p.frameCount >= p.lastShotFrame + 180)) {
        launchVelocity(p.angle, p.shotVX, p.shotVY);
        playEffect(Sfx::Fire);
        if (p.currentColour == CellKind::Piercing) playSoundLoop(Sfx::PiercingBuzz);
        p.launcherReady = 0;
        p.lastShotFrame = p.frameCount;
    }
    turnLauncher();
    return p.clearFrame == 0 && p.missFrame == 0;
}

void moveShotQuarter(ShotFlight& s, std::int16_t& x, std::int16_t& y) {
    PlayerRecord& p = player();
    const int bounces = flightQuarterStep(s, x, y);
    for (int b = 0; b < bounces; ++b) playEffect(Sfx::Tick);
    p.shotX = s.x;
    p.shotY = s.y;
    // The vertical speed needs no copying back, since a bounce changes only vx.
    p.shotVX = s.vx;
}

std::int16_t updatePuzzleShooter() {
    PlayerRecord& p = player();
    if (!fireAndTurnLauncher()) return 0;

    ShotFlight s{p.shotX, p.shotY, p.shotVX, p.shotVY, p.leftWall, p.rightWall};
    // Full speed is 4096 / 256 = 16 pixels a frame, a whole cell's width; steps of about 4 pixels
    // keep the shot from jumping past a bubble.
    for (int q = 0; q < 4; ++q) {
        std::int16_t x, y;
        moveShotQuarter(s, x, y);
        ShotContact contact;
        if (!testShotCollision(x, y, contact) || !land(p, x, y, contact)) {
            // Remembers the last position where the shot did not stop, which snapLandingCell falls
            // back on.
            p.lastFreeX = x;
            p.lastFreeY = y;
            continue;
        }
        return tail(p);
    }
    return 0;
}
