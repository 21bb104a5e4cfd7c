#include "play/ceiling.h"

#include "platform/game_state.h"
#include "platform/sound.h"
#include "play/cell_kinds.h"
#include "play/colours.h"
#include "play/match.h"
#include "play/objects.h"
#include "play/play_trace.h"
#include "play/player.h"

std::int16_t extraShotsStage = 0;

void lowerCeiling() {
    PlayerRecord& p = player();
    setFieldBounds();
    for (int r = fieldMinRow; r <= fieldMaxRow + 1; ++r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            if (p.grid[c][r] == CellKind::Empty) continue;
            const std::int16_t slot = p.gridObject[c][r];
            BubbleObject& o = bubbleObjects[slot];
            if (o.owner != currentPlayer) continue;
            // Tested before the drop is counted: with ceilingDrop 3, a light still bubble in row 7
            // falls now, as it would otherwise reach 11, where checkDanger calls the field lost.
            if (r + p.ceilingDrop >= 10 && p.grid[c][r] == CellKind::LightStill) {
                // A still bubble at the bottom falls off rather than come down into the losing zone.
                o.state = ObjectState::Falling;
                // Starting speeds of 0, -1 or -2 by row keep neighbouring rows from falling in
                // step.
                o.vy = static_cast<std::int16_t>(-(r % 3));
                o.ay = 3;
                cutCellFromRegion(slot);
                // The cell is freed at once, while the object lives on to finish its fall.
                p.grid[c][r] = CellKind::Empty;
                p.gridObject[c][r] = 0;
            } else {
                o.y = static_cast<std::int16_t>(o.y + 14);
            }
        }
    }
    ++p.ceilingDrop;
    // With 4 colours present at playLevel 2 this gives 7 shots, or 11 in an extra-shots stage.
    p.shotsToDrop = static_cast<std::int16_t>(countPresentColours(CellKind::LastColour) + 5 - playLevel +
                                              (extraShotsStage ? 4 : 0));
    if (p.fieldRegion) p.fieldRegion->translate(0, 28);
    playEffect(Sfx::CeilingDown);
    checkDanger();
}

void pushNewRow() {
    PlayerRecord& p = player();
    setFieldBounds();
    // Goes from the bottom up, so each bubble moves into a row already dealt with; from the top
    // down it would overwrite the one below.
    for (int r = fieldMaxRow + 1; r >= fieldMinRow; --r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            if (p.grid[c][r] == CellKind::Empty) continue;
            BubbleObject& o = bubbleObjects[p.gridObject[c][r]];
            if (o.owner != currentPlayer) continue;
            o.y = static_cast<std::int16_t>(o.y + 14);
            ++o.row;
            p.grid[c][r + 1] = p.grid[c][r];
            p.gridObject[c][r + 1] = p.gridObject[c][r];
            p.grid[c][r] = CellKind::Empty;
            p.gridObject[c][r] = 0;
        }
    }
    // Here ceilingDrop is a parity, not a depth: it flips between 0 and 1 with each new row, and
    // at 1 the row spawned below is one bubble shorter.
    p.ceilingDrop = static_cast<std::int16_t>(1 - p.ceilingDrop);
    const int shots = 2 * countPresentColours(CellKind::LastColour) + 5 - playLevel;
    // Never fewer than 3 shots: one colour at playLevel 5 works out at 2 and is raised.
    p.shotsToDrop = static_cast<std::int16_t>(shots < 3 ? 3 : shots);
    if (p.fieldRegion) p.fieldRegion->translate(0, 28);
    for (int c = fieldMinCol; c <= fieldMaxCol - p.ceilingDrop; ++c) {
        const std::int16_t kind = pickAllowedColour();
        spawnGridObject(kind, static_cast<std::int16_t>(c), fieldMinRow, ObjectState::Idle, vsBubbleSprites[kind], 0);
    }
    playEffect(Sfx::CeilingDown);
    checkDanger();
}

void checkDanger() {
    PlayerRecord& p = player();
    PlayerRecord& other = players[1 - currentPlayer];
    if (p.mood == Mood::Lost || p.mood == Mood::Won) return;
    const int lowest = findLowestRow();
    const int low = playMode == 0 ? lowest + p.ceilingDrop : lowest;
    if (low >= 11) {
        p.mood = Mood::Lost;
        p.shotsToDrop = 100;
        other.mood = Mood::Won;
        other.shotsToDrop = 100;
        p.launcherReady = 0;
        other.launcherReady = 0;
        return;
    }
    if (p.moodTimer != 0) return;
    p.mood = Mood::Normal;
    if (low >= 8) {
        p.mood = Mood::Danger;
        return;
    }
    if (other.mood == Mood::Danger) p.mood = Mood::FewColours;
    const int n = countPresentColours(CellKind::LastCounted);
    if (n <= 1) p.mood = Mood::FewColours;
    // The field is empty when nothing was found at all, whatever the ceiling has done.
    if (n == 0 && playMode == 0 && lowest < 0) p.mood = Mood::Won;
}
