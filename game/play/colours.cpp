/*
 * Decides which colour a coming bubble gets by drawing random colours and refusing those the field
 * or the stage does not offer. Two scans fill the colourPresent flags of the current player: one
 * floods the empty space from the bottom row, the other reads the whole field. The choosers that
 * go by presence read those flags, so a scan has to come first. Both scans set the field bounds
 * and clear the flags before marking anything.
 */
#include "play/colours.h"

#include "platform/clock.h"
#include "platform/game_state.h"
#include "play/cell_kinds.h"
#include "play/player.h"
#include "play/stage_map.h"

namespace {

// Reads only the flags left by the last scan, so the count is as old as that scan.
int presentAmong(int n) {
    const PlayerRecord& p = player();
    int count = 0;
    for (int k = 1; k <= n; ++k) count += p.colourPresent[k] != 0;
    return count;
}

}  // namespace

std::int16_t chooseNextColour() {
    PlayerRecord& p = player();
    // Counted before the script is searched, so with the counter at 0 the coming bubble looks for
    // shotNumber 1.
    ++p.shotsFired;
    for (const auto& s : p.scriptedColours) {
        if (s.colour == CellKind::Empty) break;
        // The first fitting entry wins, and -1 fits every shot, so an entry after a -1 is never
        // reached.
        if (s.shotNumber == p.shotsFired || s.shotNumber == -1) {
            if (s.colour != CellKind::RandomColour) return s.colour;
            return redrawColour([] { return pickRandom(CellKind::FirstColour, CellKind::LastColour); },
                                [&p](int c) { return p.colourAllowed[c - 1] != 0; });
        }
    }
    const auto present = [&p](int c) { return p.colourPresent[c] != 0; };
    if (playMode != 0) {
        // With nothing to match, the previous colour is repeated; drawing on would refuse every
        // colour and end at 0.
        if (countPresentColours(CellKind::LastColour) == 0) return p.lastChosenColour;
        p.lastChosenColour =
            redrawColour([] { return pickSharedRandom(CellKind::FirstColour, CellKind::LastColour); }, present);
    } else {
        // The call also refreshes colourPresent, which the acceptance test below reads.
        if (computeReachableColours() == 0) return p.lastChosenColour;
        p.lastChosenColour = redrawColour([] { return pickRandom(CellKind::FirstColour, CellKind::LastColour); }, present);
    }
    return p.lastChosenColour;
}

std::int16_t computeReachableColours() {
    setFieldBounds();
    clearVisited();
    clearColourPresence();
    for (int c = fieldMinCol; c <= fieldMaxCol; ++c) floodReachable(static_cast<std::int16_t>(c), fieldMaxRow);
    return static_cast<std::int16_t>(presentAmong(CellKind::LastColour));
}

void clearVisited() {
    for (auto& column : visitedCells) {
        for (auto& v : column) v = 0;
    }
}

void floodReachable(std::int16_t col, std::int16_t row) {
    PlayerRecord& p = player();
    if (visitedCells[col][row]) return;
    visitedCells[col][row] = 1;
    const int k = p.grid[col][row];
    if (k >= CellKind::FirstColour && k <= CellKind::LastCounted) p.colourPresent[k] = 1;
    if (k != CellKind::Empty) return;  // a bubble ends the flood; its kind counts as reachable
    for (int i = 1; i <= 6; ++i) {
        std::int16_t c, r;
        neighbourCell(col, row, i, c, r);
        if (r < fieldMinRow || r > fieldMaxRow) continue;
        // Odd rows are one cell shorter: with fieldMaxCol 7, row 3 ends at column 6.
        if (c < fieldMinCol || c > fieldMaxCol - r % 2) continue;
        if (!visitedCells[c][r]) floodReachable(c, r);
    }
}

int countPresentColours(int maxKind) {
    PlayerRecord& p = player();
    setFieldBounds();
    clearColourPresence();
    for (int r = fieldMinRow; r <= fieldMaxRow; ++r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            const int k = p.grid[c][r];
            if (k >= CellKind::FirstColour && k <= CellKind::LastCounted) p.colourPresent[k] = 1;
        }
    }
    // Kinds above maxKind keep their flags but stay out of the returned number.
    return presentAmong(maxKind);
}

void clearColourPresence() {
    PlayerRecord& p = player();
    for (int k = CellKind::FirstColour; k <= CellKind::LastCounted; ++k) p.colourPresent[k] = 0;
}

std::int16_t pickPresentColour() {
    const PlayerRecord& p = player();
    return redrawColour([] { return pickRandom(CellKind::FirstColour, CellKind::LastColour); },
                        [&p](int c) { return p.colourPresent[c] != 0; });
}

std::int16_t findLowestRow() {
    const PlayerRecord& p = player();
    setFieldBounds();
    int lowest = -1;
    // Rows are taken in rising order, so the last hit is the largest row; two rows past the field
    // are searched as well.
    for (int r = fieldMinRow; r <= fieldMaxRow + 2; ++r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            const int k = p.grid[c][r];
            if (k >= CellKind::FirstColour && k <= CellKind::LastCounted) lowest = r;
        }
    }
    return static_cast<std::int16_t>(lowest);
}

std::int16_t pickAllowedColour() {
    return redrawColour([] { return pickSharedRandom(CellKind::FirstColour, CellKind::LastColour); },
                        [](int c) { return stageMap.colourAllowed[c - 1] != 0; });
}
