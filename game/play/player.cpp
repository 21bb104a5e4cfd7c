#include "play/player.h"

#include "platform/game_state.h"
#include "play/cell_kinds.h"
#include "play/colours.h"

std::int16_t fieldLayout = 0;
std::int16_t fieldMinCol = 0, fieldMaxCol = 16, fieldMinRow = 0, fieldMaxRow = 10;
std::int32_t visitedCells[20][20] = {};

const std::int16_t neighbourDX[7] = {0, 2, 1, -1, -2, -1, 1};
const std::int16_t neighbourDY[7] = {0, 0, -1, -1, 0, 1, 1};

namespace {
FieldRegion regions[2];
}

// Replaces a cell with its centre in pixels. In layouts 0 and 1 each ceiling drop moves the rows
// down 14 pixels; in layout 2 it leaves them in place and flips which rows are shifted 8 pixels
// right.
void cellToPixel(std::int16_t& col, std::int16_t& row) {
    const PlayerRecord& p = player();
    const int c = col, r = row, d = p.ceilingDrop;
    switch (fieldLayout) {
    case 0:
        col = static_cast<std::int16_t>(16 * c + 8 * (r % 2) + 32);
        row = static_cast<std::int16_t>(14 * r + 14 * d + 32);
        break;
    case 1:
        col = static_cast<std::int16_t>(16 * c + 8 * (r % 2) + 104);
        row = static_cast<std::int16_t>(14 * r + 14 * d + 32);
        break;
    case 2:
        col = static_cast<std::int16_t>(16 * c + 8 * ((r + d) % 2) + (currentPlayer == 0 ? 32 : 176));
        row = static_cast<std::int16_t>(14 * r + 32);
        break;
    default:
        break;
    }
}

// Undoes cellToPixel, measuring from 8 pixels left of and 7 above the first cell's centre. In
// layout 0 with no drop, (88, 46) gives row 21 / 14 = 1, then column (88 - 24 - 8) / 16 = 3; the
// row comes first because its parity decides the column's shift.
void pixelToCell(std::int16_t& x, std::int16_t& y) {
    const PlayerRecord& p = player();
    const int px = x, py = y, d = p.ceilingDrop;
    int row = 0, col = 0;
    switch (fieldLayout) {
    case 0:
        row = (py - 25 - 14 * d) / 14;
        col = (px - 24 - 8 * (row % 2)) / 16;
        break;
    case 1:
        row = (py - 25 - 14 * d) / 14;
        col = (px - 96 - 8 * (row % 2)) / 16;
        break;
    case 2:
        row = (py - 25) / 14;
        col = (px - (currentPlayer == 0 ? 24 : 168) - 8 * ((row + d) % 2)) / 16;
        break;
    default:
        return;
    }
    x = static_cast<std::int16_t>(col);
    y = static_cast<std::int16_t>(row);
}

// Going through pixels avoids a separate column rule for shifted rows: in layout 0, up right of
// (3, 1) is (4, 0), but up right of (3, 2) is (3, 1).
void neighbourCell(std::int16_t col, std::int16_t row, int i, std::int16_t& outCol, std::int16_t& outRow) {
    std::int16_t x = col, y = row;
    cellToPixel(x, y);
    x = static_cast<std::int16_t>(x + neighbourDX[i] * 8);
    y = static_cast<std::int16_t>(y + neighbourDY[i] * 14);
    pixelToCell(x, y);
    outCol = x;
    outRow = y;
}

void setFieldBounds() {
    switch (fieldLayout) {
    case 0:
        fieldMinCol = 0, fieldMaxCol = 16;
        break;
    case 1:
    case 2:
        fieldMinCol = 0, fieldMaxCol = 7;
        break;
    default:
        return;
    }
    fieldMinRow = 0;
    fieldMaxRow = 10;
}

void clearPlayfields() {
    for (auto& p : players) {
        for (int c = 0; c < 20; ++c) {
            for (int r = 0; r < 20; ++r) {
                p.grid[c][r] = CellKind::Empty;
                p.gridObject[c][r] = 0;
            }
        }
        if (p.fieldRegion) p.fieldRegion->clear();
        p.mood = Mood::Normal;
        p.moodTimer = 0;
    }
}

void initPlayerField(std::int16_t lx, std::int16_t ly, std::int16_t left, std::int16_t right) {
    PlayerRecord& p = player();
    p.launcherX = lx;
    p.launcherY = ly;
    p.shotsFired = 0;
    p.angle = 31;
    // The walls are in 1/256 pixel and moved in by 8, half a cell, because they bound the shot's
    // centre.
    p.leftWall = (left + 8) * 256;
    p.rightWall = (right - 8) * 256;
    p.ceilingDrop = 0;
    p.frameCount = 0;
    p.lastChosenColour = 5;
    p.currentColour = chooseNextColour();
    p.nextColour = chooseNextColour();
    const int colours = countPresentColours(CellKind::LastColour);
    // With 6 colours at level 2, mode 0 gives 6 + 5 - 2 = 9 shots and other modes 12 + 5 - 2 = 15,
    // with a floor of 3.
    if (playMode == 0) {
        p.shotsToDrop = static_cast<std::int16_t>(colours + 5 - playLevel);
    } else {
        const int n = 2 * colours + 5 - playLevel;
        p.shotsToDrop = static_cast<std::int16_t>(n < 3 ? 3 : n);
    }
    p.clearFrame = p.missFrame = p.continueDeadline = p.endFrame = 0;
    p.timeBonus = 0;
    p.frameCount = 0;
    p.lastShotFrame = 0;
    p.soundFrame = 0;
    p.soundId = 0;
    p.moodAnimFrame = 0;
    p.shotVX = p.shotVY = 0;
    p.launcherReady = 0;
    // The extra 128 is half a pixel; dividing by 256 still gives the launcher's position.
    p.shotX = lx * 256 + 128;
    p.shotY = ly * 256 + 128;
    p.aimGuide = 0;
    p.garbagePending = 0;
    p.garbageToSend = 0;
    p.attackToggle = 0;
    p.fireCooldown = 0;
    p.guideOnTarget = 0;
    for (auto& g : p.garbageSlots) g.kind = CellKind::Empty;
}

void createFieldRegions() {
    for (int i = 0; i < 2; ++i) {
        regions[i].setRect(0, 0, 10, 10);
        players[i].fieldRegion = &regions[i];
    }
}
