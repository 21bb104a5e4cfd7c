/*
 * Looks up the puzzle ending for each final node and checks its picture, position and text.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/endings.h"

// Nodes 22, 25 and 0 share one ending, picture 454. Node 23 alone has its picture lower, at 124,
// and its text higher, at 192. The x is 160 in each case, so the table leaves it out.
TEST(PuzzleEnding, ByNode) {
    struct Case { std::int16_t node; int picture, y, textY; const char* text; };
    const Case cases[] = {
        {21, 448, 100, 200, "YOU FOUND THE TREASURE BOX."},
        {23, 449, 124, 192, "YOU ARE GETTING MARRIED."},
        {24, 453, 100, 200, "NOW, YOU HAVE MANY FRIENDS."},
        {26, 450, 100, 200, "YOU HAVE EARNED A MEDAL OF HONOR."},
        {27, 452, 100, 200, "YOU ARE NOW KING."},
        {22, 454, 100, 200, "YOU CAN RELAX AND BE FREE."},
        {25, 454, 100, 200, "YOU CAN RELAX AND BE FREE."},
        {0, 454, 100, 200, "YOU CAN RELAX AND BE FREE."},
    };
    for (const auto& c : cases) {
        const PuzzleEnding e = puzzleEndingFor(c.node);
        EXPECT_EQ(e.picture, c.picture) << c.node;
        EXPECT_EQ(e.x, 160) << c.node;
        EXPECT_EQ(e.y, c.y) << c.node;
        EXPECT_EQ(e.textY, c.textY) << c.node;
        // Made into a string so that the letters are compared and not addresses.
        EXPECT_EQ(std::string(e.text), c.text) << c.node;
    }
}
