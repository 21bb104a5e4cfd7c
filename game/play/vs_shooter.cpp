#include "play/vs_shooter.h"

#include "platform/clock.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "play/ceiling.h"
#include "play/cell_kinds.h"
#include "play/colours.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/shooter.h"

namespace {

constexpr int kGarbageColumns = 7;
constexpr int kGarbageStartRow = 11;
constexpr int kLowestStickRow = 12;
constexpr std::int16_t kAttackPicture = 707;

// Attack bubbles that found no object slot still arrive: their arrival frames wait here and are
// credited to garbageToSend in the frame the bubble would have reached the middle.
constexpr int kQueuedAttacks = 64;
struct QueuedAttacks {
    std::int32_t due[kQueuedAttacks];
    int count;
};
// Indexed by currentPlayer, the sender of the attack, whose own garbageToSend is credited.
QueuedAttacks queuedAttacks[2];

// Compacts the queue in place; `kept` never passes `i`, so no unread entry is overwritten. At
// frame 100 with 98, 105 and 100 waiting, two are credited and 105 moves to the front.
void creditQueuedAttacks(PlayerRecord& p, QueuedAttacks& q) {
    if (p.frameCount <= 1) q.count = 0;  // a new round: nothing carries over
    int kept = 0;
    for (int i = 0; i < q.count; ++i) {
        if (q.due[i] <= p.frameCount) {
            ++p.garbageToSend;
        } else {
            q.due[kept++] = q.due[i];
        }
    }
    q.count = kept;
}

void fillGarbageSlot(PlayerRecord& p, int c) {
    GarbageSlot& g = p.garbageSlots[c];
    g.kind = pickAllowedColour();
    g.row = kGarbageStartRow;
    g.anim = static_cast<std::int16_t>(pickRandom(0, 3));
}

// The landing of the shot that hit at (x, y); the number of bubbles it removed, or -1 while a piercing
// bubble flies on.
int land(PlayerRecord& p, std::int16_t x, std::int16_t y, ShotContact& contact) {
    const std::int16_t kind = p.currentColour;
    // Only a piercing bubble reaches pierceBubbles. While it flies on, -1 makes the caller treat
    // the position as free flight.
    if (kind == CellKind::Piercing && !pierceBubbles(x, y, contact)) return -1;
    if (!snapLandingCell(x, y)) {
        // No room anywhere near: the bubble falls away.
        const std::int16_t slot = spawnFreeObject(kind, x, y, ObjectState::Falling, vsBubbleSprites[kind], 1);
        if (slot >= 0) bubbleObjects[slot].ay = 2;
        // Nothing was removed, but 0 still counts as a landing, so the next bubble is loaded.
        return 0;
    }
    const std::int16_t c = p.landCol, r = p.landRow;
    // A star enters the field as the kind it touched, though with the star's picture, and that
    // kind is then erased. If it touched no bubble, it only shows a vanishing effect and never
    // enters the grid.
    if (kind == CellKind::Star) {
        if (contact.touchedKind != CellKind::Empty) {
            spawnGridObject(contact.touchedKind, c, r, ObjectState::Idle, bubbleSprites[CellKind::Star], 0);
            return eraseColour(contact.touchedKind);
        }
        std::int16_t cx = c, cy = r;
        cellToPixel(cx, cy);
        spawnFreeObject(CellKind::Effect, cx, cy, ObjectState::Vanish, bubbleSprites[CellKind::Star], 0);
        playSound(Sfx::Erase);
        return 0;
    }
    if (kind == CellKind::Piercing) {
        spawnGridObject(CellKind::Piercing, c, r, ObjectState::Idle, bubbleSprites[CellKind::Piercing], 0);
        return eraseColour(CellKind::Piercing);
    }
    spawnGridObject(kind, c, r, ObjectState::Idle, vsBubbleSprites[kind], 0);
    // The shot hit a star in the field. The star takes the shot's kind in both its object and the
    // grid before eraseColour runs, so that it belongs to that colour too.
    if (contact.starObject >= 0) {
        BubbleObject& star = bubbleObjects[contact.starObject];
        star.kind = kind;
        p.grid[star.col][star.row] = kind;
        return eraseColour(kind);
    }
    return resolveMatch();
}

}  // namespace

int attackCount(int n, std::int16_t& toggle) {
    if (n <= 3) return 0;
    // Three half bubbles for each one removed beyond three. With the toggle at 0, n = 4 gives j =
    // 3: one attack, and the toggle becomes 1. The next n = 4 gives 1 + 1 = 2 and clears it. An
    // even j adds nothing and leaves the toggle at 0; n of 3 or less does not touch it.
    const int j = 3 * (n - 3);
    int extra = 0;
    if (toggle != 0 && j % 2 != 0) {
        extra = 1;
        toggle = 0;
    } else {
        toggle = static_cast<std::int16_t>(j % 2);
    }
    return j / 2 + extra;
}

void sendAttack(int n, std::int16_t hitX, std::int16_t hitY) {
    PlayerRecord& p = player();
    if (n <= 3) return;
    const int count = attackCount(n, p.attackToggle);
    for (int k = 0; k < count; ++k) {
        // Flight time in frames: 8 for the first bubble, 9 for the second and so on, so they
        // arrive one after another. It is never zero, which the divisions below rely on.
        const int s = k + 8;
        const int dy = pickRandom(0, 16);
        const int dx = pickRandom(0, 16);
        const std::int16_t slot =
            spawnFreeObject(CellKind::Effect, static_cast<std::int16_t>(hitX + dx - 8),
                            static_cast<std::int16_t>(hitY + dy - 8), ObjectState::AttackFlight, kAttackPicture, 1);
        if (slot < 0) {
            QueuedAttacks& q = queuedAttacks[currentPlayer];
            if (q.count < kQueuedAttacks) q.due[q.count++] = p.frameCount + s;
            continue;
        }
        BubbleObject& o = bubbleObjects[slot];
        // The target is x 176 for player 0 and 144 for player 1, at y 184. Division drops the
        // remainder: from x 100 with s = 8, 76 / 8 = 9, so eight steps cover 72 of the 76 pixels.
        o.vx = static_cast<std::int16_t>((176 - 32 * currentPlayer - o.x) / s);
        o.vy = static_cast<std::int16_t>((184 - o.y) / s);
        o.counter = static_cast<std::int16_t>(s);
    }
}

std::int16_t riseGarbage() {
    PlayerRecord& p = player();
    for (int c = 0; c < kGarbageColumns; ++c) {
        GarbageSlot& g = p.garbageSlots[c];
        if (g.kind == CellKind::Empty) continue;
        if (g.row <= 0 || p.grid[c][g.row - 1] != CellKind::Empty) {
            // A row pushed in or a shot may have taken the bubble's own cell: it sticks in the first
            // empty cell below, or is lost when the column is full.
            int r = g.row < 0 ? 0 : g.row;
            while (r <= kLowestStickRow && p.grid[c][r] != CellKind::Empty) ++r;
            if (r <= kLowestStickRow) {
                const std::int16_t slot = spawnGridObject(g.kind, static_cast<std::int16_t>(c), static_cast<std::int16_t>(r),
                                                          ObjectState::Idle, vsBubbleSprites[g.kind], 0);
                if (slot >= 0) bubbleObjects[slot].counter = static_cast<std::int16_t>(pickRandom(0, 7));
            }
            g.kind = CellKind::Empty;
        }
        --g.row;
    }
    checkDanger();
    return p.mood == Mood::Lost ? 1 : 0;
}

void placePendingGarbage() {
    PlayerRecord& p = player();
    if (p.garbagePending <= 0) return;
    if (p.garbagePending >= kGarbageColumns) {
        for (int c = 0; c < kGarbageColumns; ++c) fillGarbageSlot(p, c);
        p.garbagePending = static_cast<std::int16_t>(p.garbagePending - kGarbageColumns);
        p.mood = Mood::AfterGarbage;
        p.moodTimer = 16;
        playCharacterVoice(2);
        playSound(Sfx::Hop);
        return;
    }
    // Redraw a busy column as the rules say, but never more bubbles than there are free slots and never
    // more than 256 draws for one bubble; both machines still draw the same values in the same order.
    int free = 0;
    for (int c = 0; c < kGarbageColumns; ++c) free += p.garbageSlots[c].kind == CellKind::Empty;
    const int placing = free < p.garbagePending ? free : p.garbagePending;
    for (int i = 0; i < placing; ++i) {
        int c = 0;
        bool found = false;
        for (int draws = 0; draws < 256 && !found; ++draws) {
            c = pickSharedRandomReverse(0, 6);
            found = p.garbageSlots[c].kind == CellKind::Empty;
        }
        while (!found) {
            c = (c + 1) % kGarbageColumns;
            found = p.garbageSlots[c].kind == CellKind::Empty;
        }
        fillGarbageSlot(p, c);
        --p.garbagePending;
    }
    if (placing == 0) return;
    if (p.moodTimer == 0) {
        p.mood = Mood::AfterGarbage;
        p.moodTimer = 16;
    }
    playSound(Sfx::Hop);
}

std::int16_t updateVsShooter() {
    PlayerRecord& p = player();
    creditQueuedAttacks(p, queuedAttacks[currentPlayer]);

    if (p.mood != Mood::Lost && p.mood != Mood::Won && riseGarbage()) return 1;

    if (!fireAndTurnLauncher()) return 0;

    ShotFlight s{p.shotX, p.shotY, p.shotVX, p.shotVY, p.leftWall, p.rightWall};
    for (int q = 0; q < 4; ++q) {
        std::int16_t x, y;
        moveShotQuarter(s, x, y);
        ShotContact contact;
        const int n = testShotCollision(x, y, contact) ? land(p, x, y, contact) : -1;
        if (n < 0) {
            p.lastFreeX = x;
            p.lastFreeY = y;
            continue;
        }
        sendAttack(n, x, y);

        p.shotVX = p.shotVY = 0;
        p.shotX = p.launcherX * 256 + 128;
        p.shotY = p.launcherY * 256 + 128;
        p.currentColour = p.nextColour;
        p.nextColour = chooseNextColour();
        checkDanger();
        if (p.mood == Mood::Lost) return 1;
        --p.shotsToDrop;
        if (p.shotsToDrop == 1) playSound(Sfx::LastShot);
        if (p.shotsToDrop <= 0) {
            pushNewRow();
            if (p.mood == Mood::Lost) return 1;
        }
        placePendingGarbage();
        p.launcherReady = 1;
        return 0;
    }
    return 0;
}
