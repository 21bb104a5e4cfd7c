#include "play/aim.h"

#include "platform/clock.h"
#include "platform/input_codes.h"
#include "platform/options.h"
#include "platform/startup.h"
#include "platform/window_proc.h"
#include "play/cell_kinds.h"
#include "play/match.h"
#include "play/player.h"
#include "play/shooter.h"

std::int16_t aimPhase[2] = {};
std::int16_t aimTarget[2] = {};
std::int16_t testAngle[2] = {};
std::int16_t candidateAngles[2][64] = {};
std::int16_t candidateCount[2] = {};
std::int32_t randomAim[2] = {};
std::int16_t highestLandingY[2] = {};
std::int16_t highestLandingAngle[2] = {};
std::int16_t matchLandingY[2] = {};
std::int16_t matchLandingAngle[2] = {};

namespace {

constexpr std::int16_t kFirstTrial = 5, kLastTrial = 57;

std::int16_t steer(int p, std::int16_t angle) {
    if (aimTarget[p] < angle) return InputCode::TwoRight;
    if (aimTarget[p] > angle) return InputCode::TwoLeft;
    return InputCode::None;
}

// Steering goes two steps at a time and could jump over a target of the other parity, so one short
// of it also counts: for target 30, both 30 and 29 pass.
bool onTarget(int p, std::int16_t angle) { return aimTarget[p] == angle || aimTarget[p] - 1 == angle; }

void append(int p, std::int16_t angle) {
    // A full list drops further angles, though a sweep from 5 to 57 in twos adds at most 27.
    if (candidateCount[p] < 64) candidateAngles[p][candidateCount[p]++] = angle;
}

}  // namespace

std::int32_t traceShot(std::int16_t angle, std::int16_t colour, std::int16_t& landingY) {
    const PlayerRecord& p = player();
    // The flight runs on a copy, so the player's real shot stays where it is.
    ShotFlight s{p.shotX, p.shotY, 0, 0, p.leftWall, p.rightWall};
    launchVelocity(angle, s.vx, s.vy);
    ShotContact contact{};
    std::int16_t x = 0, y = static_cast<std::int16_t>(p.shotY / 256);
    // Every launch climbs, so the flight meets the ceiling line within a few hundred quarter steps.
    for (int k = 0; k < 4096; ++k) {
        flightQuarterStep(s, x, y);
        if (testShotCollision(x, y, contact)) break;
    }
    landingY = y;
    // The kind is checked before it is used as an index, so a special bubble scores only by
    // stopping next to a star.
    if (isColourKind(colour) && contact.colourFlags[colour]) return 1;
    return contact.starObject >= 0 ? 1 : 0;
}

std::int16_t updateCpuAim(std::int16_t level, std::int16_t round) {
    const int p = currentPlayer;
    PlayerRecord& rec = player();
    if (rec.frameCount <= 1) aimPhase[p] = 0;
    if (rec.launcherReady == 0) return InputCode::None;
    const std::int16_t angle = rec.angle;
    switch (aimPhase[p]) {
    case 0:
        aimTarget[p] = static_cast<std::int16_t>(pickRandom(kFirstTrial, kLastTrial));
        testAngle[p] = kFirstTrial;
        aimPhase[p] = 1;
        for (int i = 0; i < 58; ++i) candidateAngles[p][i] = 0;
        candidateCount[p] = 0;
        randomAim[p] = 0;
        highestLandingY[p] = 1000;
        highestLandingAngle[p] = 0;
        matchLandingY[p] = 1000;
        matchLandingAngle[p] = 0;
        if (round < 9 && static_cast<std::uint16_t>(pickRandom(1, level)) <= 1) randomAim[p] = 1;
        return steer(p, angle);
    case 1: {
        if (onTarget(p, angle)) aimTarget[p] = static_cast<std::int16_t>(pickRandom(kFirstTrial, kLastTrial));
        std::int16_t y = 0;
        const std::int32_t hit = traceShot(testAngle[p], rec.currentColour, y);
        if (y < highestLandingY[p]) {
            highestLandingY[p] = y;
            highestLandingAngle[p] = testAngle[p];
        }
        if (randomAim[p] == 1) {
            if (level < 5) append(p, testAngle[p]);
        } else if (hit == 1) {
            if (y < matchLandingY[p]) {
                matchLandingY[p] = y;
                matchLandingAngle[p] = testAngle[p];
            }
            if (round < 3) append(p, testAngle[p]);
        }
        if (testAngle[p] >= kLastTrial) {
            aimPhase[p] = 2;
            if (candidateCount[p] > 0) {
                aimTarget[p] = candidateAngles[p][pickRandom(0, candidateCount[p] - 1)];
            } else {
                if (highestLandingAngle[p] != 0) aimTarget[p] = highestLandingAngle[p];
                if (matchLandingAngle[p] != 0) aimTarget[p] = matchLandingAngle[p];
            }
        } else {
            testAngle[p] = static_cast<std::int16_t>(testAngle[p] + 2);
        }
        return steer(p, angle);
    }
    default:
        if (onTarget(p, angle)) {
            aimPhase[p] = 0;
            return InputCode::Fire;
        }
        return steer(p, angle);
    }
}

void updateMouseAim(std::int16_t who) {
    if (who < 0 || who > 1 || options.keys[who].keySet != MOUSE_KEY_SET) return;
    PlayerRecord& p = players[who];
    if (p.inputCode == InputCode::Fire) return;
    // Every round starts with the launcher at its own angle: it follows the mouse only once the
    // mouse has moved in this round, so an old position neither swings it nor sounds a turn.
    static std::uint32_t movesAtRoundStart[2] = {0, 0};
    if (p.frameCount <= 1) movesAtRoundStart[who] = mouseMoves;
    if (mouseMoves == movesAtRoundStart[who]) {
        p.inputCode = InputCode::None;
        return;
    }
    const std::int32_t w = displayRect.right > 0 ? displayRect.right : 1;
    std::int32_t x = mouseX < 0 ? 0 : (mouseX >= w ? w - 1 : mouseX);
    std::int32_t t = 61 - (x * 61) / w;
    // x = 0 would ask for 61 and the right edge for 1: the launcher's own range, held there.
    if (t < 1) t = 1;
    if (t > 61) t = 61;
    p.inputCode = static_cast<std::int16_t>(p.angle != t ? t + InputCode::SetAngle : InputCode::None);
}
