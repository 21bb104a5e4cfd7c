#include "play/match.h"

#include <cstdio>

#include "platform/game_state.h"
#include "platform/sound.h"
#include "play/cell_kinds.h"
#include "play/colours.h"
#include "play/objects.h"
#include "play/play_trace.h"
#include "play/player.h"

std::int16_t floodColour = 0;
std::int16_t matchList[512] = {};
std::int16_t matchCount = 0;
const std::int32_t fallBonusTable[21] = {1,    2,    4,     8,     16,    32,    64,     128,    256,    512,    1024,
                                         2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 524288, 1048576};

namespace {

bool inBounds(int c, int r) { return c >= fieldMinCol && c <= fieldMaxCol && r >= fieldMinRow && r <= fieldMaxRow; }

// Two 25x25 squares in doubled coordinates overlap exactly when the positions are 12 pixels or less apart.
bool squaresMeet(int x1, int y1, int x2, int y2) {
    const int dx = x1 - x2, dy = y1 - y2;
    return dx >= -12 && dx <= 12 && dy >= -12 && dy <= 12;
}

// Takes a bubble out of the field: its cells and its square go.
void takeFromField(PlayerRecord& p, std::int16_t slot) {
    const BubbleObject& o = bubbleObjects[slot];
    p.grid[o.col][o.row] = CellKind::Empty;
    // Slot 0 is a valid object too, so emptiness has to be read from grid, not from this link.
    p.gridObject[o.col][o.row] = 0;
    cutCellFromRegion(slot);
}

void dropFeedback(PlayerRecord& p, int dropped, int soundWithout, int soundWith) {
    if (dropped == 0) {
        playEffect(soundWithout);
        return;
    }
    p.moodTimer = 24;
    p.mood = Mood::AfterDrop;
    playEffect(soundWith);
    playCharacterVoice(0);
    scheduleSound(currentPlayer, 8, Sfx::DroppedLand);
}

}  // namespace

std::int16_t testShotCollision(std::int16_t x, std::int16_t y, ShotContact& out) {
    const PlayerRecord& p = player();
    // Reset before the early return, so a miss also leaves a defined contact.
    out.touchedKind = CellKind::Empty;
    out.starObject = -1;
    out.touchedObject = -1;
    setFieldBounds();
    for (auto& f : out.colourFlags) f = 0;
    int lastColour = 0, nearStar = -1;

    if (!p.fieldRegion || !p.fieldRegion->meetsSquare(2 * x, 2 * y)) {
        // With one field the contact line sinks with the ceiling by 14 pixels a row: a drop of 2
        // puts it at y 66. At or above the line a shot counts as touching even with no bubble
        // near.
        const int line = playMode != 0 ? 38 : 38 + 14 * p.ceilingDrop;
        if (y > line) return 0;
    }
    for (int i = 1; i <= 6; ++i) {
        std::int16_t c = static_cast<std::int16_t>(x + 8 * neighbourDX[i]);
        std::int16_t r = static_cast<std::int16_t>(y + 14 * neighbourDY[i]);
        pixelToCell(c, r);
        if (!inBounds(c, r)) continue;
        const int k = p.grid[c][r];
        if (k == CellKind::Empty) continue;
        const std::int16_t o = p.gridObject[c][r];
        if (isColourKind(k)) {
            // Being near is enough for the flags; the touched object needs the overlap test below.
            out.colourFlags[k] = 1;
            lastColour = k;
        } else if (k == CellKind::Star) {
            nearStar = o;
        }
        if (squaresMeet(bubbleObjects[o].x, bubbleObjects[o].y, x, y)) {
            out.touchedKind = static_cast<std::int16_t>(k);
            out.touchedObject = o;
            if (k == CellKind::Star) out.starObject = o;
        }
    }
    const bool starOnStar = out.touchedKind == CellKind::Star && p.currentColour == CellKind::Star;
    if (!starOnStar && !isColourKind(out.touchedKind)) {
        // A touched bubble without a colour, or none at all, yields the last colour found nearby,
        // or 0; a star shot touching a star keeps the star.
        out.touchedKind = static_cast<std::int16_t>(lastColour);
    }
    if (out.starObject == -1) out.starObject = static_cast<std::int16_t>(nearStar);
    return 1;
}

std::int16_t resolveMatch() {
    PlayerRecord& p = player();
    matchCount = 0;
    setFieldBounds();
    clearVisited();
    floodColour = p.currentColour;
    // The landed bubble must already be in the grid, because the flood lists its start cell
    // unchecked.
    floodSameColour(p.landCol, p.landRow);
    if (matchCount < 3) return 0;
    // The whole group has to leave the grid before dropUnsupported runs, or it would still hold up
    // its neighbours.
    for (int i = 0; i < matchCount; ++i) {
        const std::int16_t slot = matchList[i];
        BubbleObject& o = bubbleObjects[slot];
        o.state = ObjectState::Pop;
        o.counter = 0;
        o.kind = CellKind::Effect;
        takeFromField(p, slot);
        ++p.score;
    }
    const int dropped = dropUnsupported();
    dropFeedback(p, dropped, Sfx::Pop, Sfx::PopAndDrop);
    return static_cast<std::int16_t>(matchCount + dropped);
}

void floodSameColour(std::int16_t col, std::int16_t row) {
    const PlayerRecord& p = player();
    // Marked before the recursion, which is what stops neighbours from calling each other without
    // end.
    visitedCells[col][row] = 1;
    if (matchCount < 512) matchList[matchCount++] = p.gridObject[col][row];
    for (int i = 1; i <= 6; ++i) {
        std::int16_t c, r;
        neighbourCell(col, row, i, c, r);
        if (!inBounds(c, r)) continue;
        if (p.grid[c][r] == floodColour && !visitedCells[c][r]) floodSameColour(c, r);
    }
}

std::int16_t dropUnsupported() {
    PlayerRecord& p = player();
    int n = 0;
    // Marks left by the colour flood would otherwise pass for supported bubbles.
    clearVisited();
    for (int c = fieldMinCol; c <= fieldMaxCol; ++c) floodFromCeiling(static_cast<std::int16_t>(c), 0);
    for (int r = fieldMinRow; r <= fieldMaxRow; ++r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            const int k = p.grid[c][r];
            if (visitedCells[c][r] || k == CellKind::Empty || k == CellKind::Effect) continue;
            const std::int16_t slot = p.gridObject[c][r];
            BubbleObject& o = bubbleObjects[slot];
            o.state = ObjectState::Falling;
            // Start speeds run from -3 to 4 in turn, so the falling bubbles spread out.
            o.vy = static_cast<std::int16_t>(n % 8 - 3);
            o.ay = 2;
            takeFromField(p, slot);
            ++n;
        }
    }
    if (n == 0) return 0;
    // A match of exactly three allows up to entry 20 of the table; otherwise entry 17 is the
    // limit. Dropping 5 adds 32 to the score and shows 320, as scores are displayed with a 0
    // appended.
    const int cap = matchCount == 3 ? 20 : 17;
    const int index = n >= cap ? cap : n;
    char text[24];
    std::snprintf(text, sizeof text, "%ld0", static_cast<long>(fallBonusTable[index]));
    spawnFlyInText(p.launcherX, static_cast<std::int16_t>(p.launcherY - 30), text);
    p.score += fallBonusTable[index];
    return static_cast<std::int16_t>(n);
}

// Every non-empty kind passes support on, whatever its colour; an empty cell ends the path.
void floodFromCeiling(std::int16_t col, std::int16_t row) {
    const PlayerRecord& p = player();
    if (p.grid[col][row] == CellKind::Empty) return;
    visitedCells[col][row] = 1;
    for (int i = 1; i <= 6; ++i) {
        std::int16_t c, r;
        neighbourCell(col, row, i, c, r);
        if (inBounds(c, r) && !visitedCells[c][r]) floodFromCeiling(c, r);
    }
}

std::int16_t eraseColour(std::int16_t kind) {
    PlayerRecord& p = player();
    setFieldBounds();
    for (int r = fieldMinRow; r <= fieldMaxRow; ++r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            if (p.grid[c][r] != kind) continue;
            const std::int16_t slot = p.gridObject[c][r];
            BubbleObject& o = bubbleObjects[slot];
            o.state = ObjectState::Vanish;
            o.counter = 0;
            o.kind = CellKind::Effect;
            takeFromField(p, slot);
        }
    }
    // dropUnsupported reads matchCount for its bonus limit, so a count left from an earlier match
    // must not remain.
    matchCount = 0;
    const int dropped = dropUnsupported();
    dropFeedback(p, dropped, Sfx::Erase, Sfx::Erase);
    return static_cast<std::int16_t>(dropped);
}

void cutCellFromRegion(std::int16_t slot) {
    const BubbleObject& o = bubbleObjects[slot];
    PlayerRecord& p = player();
    // Uses the object's present position, so the cut has to come before the object moves.
    if (p.fieldRegion) p.fieldRegion->cutSquare(2 * o.x, 2 * o.y);
}

// Greys one row per call: the cells are emptied as they turn grey, so the next call finds the next
// row up.
void greyOutBottomRow() {
    PlayerRecord& p = player();
    setFieldBounds();
    for (int r = fieldMaxRow + 2; r >= fieldMinRow; --r) {
        bool greyed = false;
        for (int c = fieldMaxCol; c >= fieldMinCol; --c) {
            if (p.grid[c][r] == CellKind::Empty) continue;
            BubbleObject& o = bubbleObjects[p.gridObject[c][r]];
            if (o.owner != currentPlayer) continue;
            p.grid[c][r] = CellKind::Empty;
            p.gridObject[c][r] = 0;
            o.state = ObjectState::Still;
            o.sprite = 279;
            greyed = true;
        }
        if (greyed) return;
    }
}

void releaseAllBubbles() {
    PlayerRecord& p = player();
    setFieldBounds();
    for (int r = fieldMinRow; r <= fieldMaxRow; ++r) {
        for (int c = fieldMinCol; c <= fieldMaxCol; ++c) {
            if (p.grid[c][r] == CellKind::Empty) continue;
            BubbleObject& o = bubbleObjects[p.gridObject[c][r]];
            p.grid[c][r] = CellKind::Empty;
            p.gridObject[c][r] = 0;
            o.state = ObjectState::Released;
            // The column serves as the wait in frames, so the field bursts from left to right:
            // column 3 waits three frames before its pop.
            o.counter = static_cast<std::int16_t>(c);
        }
    }
}
