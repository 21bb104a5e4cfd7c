/*
 * Checks how field cells map to screen pixels and back, how neighbours are numbered, and what a
 * layout and a fresh field set up. The conversions take no layout argument: they depend on the
 * globals fieldLayout, currentPlayer and that player's ceilingDrop, so tests set these before
 * converting. The column limits are stored separately, and setFieldBounds has to run after a
 * change of fieldLayout before they are read.
 */
#include <gtest/gtest.h>

#include "platform/game_state.h"
#include "play/player.h"

namespace {

struct Geometry : ::testing::Test {
    // These globals outlive a test. A ceilingDrop left over from another one would move the
    // expected centres.
    void SetUp() override {
        currentPlayer = 0;
        players[0].ceilingDrop = 0;
        players[1].ceilingDrop = 0;
    }
    void TearDown() override { currentPlayer = 0; }

    // cellToPixel overwrites its arguments, column with x and row with y, so it works on local
    // 16-bit copies.
    static std::pair<int, int> toPixel(int col, int row) {
        std::int16_t c = static_cast<std::int16_t>(col), r = static_cast<std::int16_t>(row);
        cellToPixel(c, r);
        return {c, r};
    }
    static std::pair<int, int> toCell(int x, int y) {
        std::int16_t a = static_cast<std::int16_t>(x), b = static_cast<std::int16_t>(y);
        pixelToCell(a, b);
        return {a, b};
    }
};

}  // namespace

TEST_F(Geometry, CellCentres) {
    struct Case { int layout, player, drop, col, row, x, y; };
    // Columns are 16 pixels apart, rows 14, and odd rows sit 8 to the right. In layouts 0 and 1 a
    // drop lowers the field by a row: drop 2 puts row 0 at 32 + 2 * 14 = 60. In layout 2 it swaps
    // which rows are shifted instead: with drop 1, row 0 stays at y 32 but x goes from 176 to 184.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 32, 32},  {0, 0, 2, 0, 0, 32, 60},  {0, 0, 0, 0, 1, 40, 46},   {0, 0, 0, 16, 10, 288, 172},
        {1, 0, 0, 0, 0, 104, 32}, {1, 0, 1, 6, 1, 208, 60}, {2, 1, 0, 0, 0, 176, 32},  {2, 1, 1, 0, 0, 184, 32},
        {2, 0, 1, 0, 1, 32, 46},  {2, 0, 0, 7, 10, 144, 172},
    };
    for (const auto& c : cases) {
        fieldLayout = static_cast<std::int16_t>(c.layout);
        currentPlayer = static_cast<std::int16_t>(c.player);
        players[c.player].ceilingDrop = static_cast<std::int16_t>(c.drop);
        EXPECT_EQ(toPixel(c.col, c.row), std::make_pair(c.x, c.y))
            << "layout " << c.layout << " player " << c.player << " drop " << c.drop << " cell " << c.col << "," << c.row;
    }
}

TEST_F(Geometry, EveryCellRoundTripsWithItsTruncationBand) {
    for (int layout = 0; layout <= 2; ++layout) {
        fieldLayout = static_cast<std::int16_t>(layout);
        setFieldBounds();
        for (int who = 0; who < 2; ++who) {
            currentPlayer = static_cast<std::int16_t>(who);
            for (int drop = 0; drop <= (layout == 2 ? 1 : 3); ++drop) {
                players[who].ceilingDrop = static_cast<std::int16_t>(drop);
                for (int row = 0; row <= 10; ++row) {
                    const int parity = layout == 2 ? (row + drop) % 2 : row % 2;
                    // A shifted row holds one cell fewer, so its last column is one lower.
                    const int lastCol = parity ? fieldMaxCol - 1 : fieldMaxCol;
                    for (int col = 0; col <= lastCol; ++col) {
                        const auto [x, y] = toPixel(col, row);
                        const auto cell = std::make_pair(col, row);
                        // The cell owns 8 pixels left to 7 right of its centre, 7 above to 6 below.
                        EXPECT_EQ(toCell(x, y), cell);
                        EXPECT_EQ(toCell(x - 8, y), cell);
                        EXPECT_EQ(toCell(x + 7, y), cell);
                        EXPECT_EQ(toCell(x, y - 7), cell);
                        EXPECT_EQ(toCell(x, y + 6), cell);
                        // Nothing is clamped here: past the last column the result is still col +
                        // 1, outside the row.
                        EXPECT_EQ(toCell(x + 8, y).first, col + 1);
                        EXPECT_EQ(toCell(x, y + 7).second, row + 1);
                        // Column 0 is left out because its left side truncates back to 0 instead
                        // of giving -1.
                        if (col > 0) {
                            EXPECT_EQ(toCell(x - 9, y).first, col - 1);
                        }
                        if (row > 0) {
                            EXPECT_EQ(toCell(x, y - 8).second, row - 1);
                        }
                    }
                }
            }
        }
    }
}

// Integer division rounds toward zero, so the first cell's band reaches almost a full cell further
// out. Row 0 starts at y 25: y 12 is 13 short and still gives 0, y 11 is 14 short and gives -1.
TEST_F(Geometry, TruncationAboveRowZeroAndLeftOfColumnZero) {
    fieldLayout = 0;
    EXPECT_EQ(toCell(32, 20).second, 0);
    EXPECT_EQ(toCell(32, 12).second, 0);
    EXPECT_EQ(toCell(32, 11).second, -1);
    EXPECT_EQ(toCell(9, 32).first, 0);
    EXPECT_EQ(toCell(23, 32).first, 0);
}

TEST_F(Geometry, NeighboursInOrderAndOffTheField) {
    fieldLayout = 0;
    setFieldBounds();
    std::int16_t c = 0, r = 0;
    // Neighbours count from 1, so entry 0 is a filler. The order runs right, upper right, upper
    // left, left, lower left, lower right.
    const std::pair<int, int> fromEven[7] = {{}, {6, 4}, {5, 3}, {4, 3}, {4, 4}, {4, 5}, {5, 5}};
    for (int i = 1; i <= 6; ++i) {
        neighbourCell(5, 4, i, c, r);
        EXPECT_EQ(std::make_pair(int(c), int(r)), fromEven[i]) << "neighbour " << i;
    }
    // From a shifted row the diagonals lie in columns 5 and 6, where an even row has 4 and 5.
    const std::pair<int, int> fromOdd[7] = {{}, {6, 3}, {6, 2}, {5, 2}, {4, 3}, {5, 4}, {6, 4}};
    for (int i = 1; i <= 6; ++i) {
        neighbourCell(5, 3, i, c, r);
        EXPECT_EQ(std::make_pair(int(c), int(r)), fromOdd[i]) << "neighbour " << i;
    }
    // Left of column 0 lands in column 0's own truncation band: the cell itself, never a new one.
    neighbourCell(0, 4, 4, c, r);
    EXPECT_EQ(std::make_pair(int(c), int(r)), std::make_pair(0, 4));
    fieldLayout = 1;
    setFieldBounds();
    neighbourCell(6, 1, 1, c, r);  // right from an odd row's last column of the narrow field
    // Column 7 does not exist in row 1, so a caller has to check the bounds itself.
    EXPECT_EQ(c, 7);
}

TEST_F(Geometry, BoundsByLayout) {
    const int maxCol[3] = {16, 7, 7};
    for (int layout = 0; layout < 3; ++layout) {
        fieldLayout = static_cast<std::int16_t>(layout);
        setFieldBounds();
        EXPECT_EQ(fieldMinCol, 0);
        EXPECT_EQ(fieldMaxCol, maxCol[layout]);
        EXPECT_EQ(fieldMinRow, 0);
        EXPECT_EQ(fieldMaxRow, 10);
    }
    // An unknown layout keeps the limits of the previous call, here layout 2's.
    fieldLayout = 5;
    setFieldBounds();
    EXPECT_EQ(fieldMaxCol, 7);  // unchanged
    fieldLayout = 0;
}

TEST_F(Geometry, InitPlayerFieldOnAnEmptyField) {
    createFieldRegions();
    clearPlayfields();
    struct Case { int mode, level, want; };
    const Case cases[] = {{0, 3, 2}, {1, 3, 3}, {2, 1, 4}};
    for (const auto& c : cases) {
        playMode = static_cast<std::int16_t>(c.mode);
        playLevel = static_cast<std::int16_t>(c.level);
        // Set again on each pass, since the call clears the last two but must keep the score.
        players[0].score = 77;
        players[0].endFrame = 9;
        players[0].garbageSlots[3].kind = 4;
        initPlayerField(160, 192, 24, 296);
        const PlayerRecord& p = players[0];
        EXPECT_EQ(p.shotsToDrop, c.want) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(p.shotsFired, 2);
        EXPECT_EQ(p.angle, 31);
        // Positions are in 1/256 pixel. Each wall lies 8 pixels inside the given edge, 24 + 8 = 32
        // and 296 - 8 = 288, the centres of the outermost columns.
        EXPECT_EQ(p.leftWall, 32 * 256);
        EXPECT_EQ(p.rightWall, 288 * 256);
        // The extra 128 is half a pixel.
        EXPECT_EQ(p.shotX, 160 * 256 + 128);
        EXPECT_EQ(p.shotY, 192 * 256 + 128);
        EXPECT_EQ(p.score, 77);
        EXPECT_EQ(p.endFrame, 0);
        EXPECT_EQ(p.garbageSlots[3].kind, 0);
    }
    playMode = 0;
}
