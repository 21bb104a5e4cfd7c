/*
 * Checks text drawing by reading pixels back from the work surface. The fixture loads a made-up
 * picture bank in which each glyph's single opaque pixel encodes its picture number and each font
 * sheet cell carries its own mark. After a test clears the surface and draws, placed() turns glyph
 * pixels into picture numbers and positions, and sheetText() turns sheet marks back into
 * characters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "game/platform/bank_fixture.h"
#include "platform/game_state.h"
#include "platform/text.h"

namespace {

using Placed = std::tuple<int, int, int>;  // picture, left, top

// Glyph pictures of the real sizes whose only opaque pixel, bottom-left, is 0x2000 + their number; the
// font sheet's cells each show 0x4000 + cell at their top-left.
class Text : public DisplayFixture {
protected:
    void SetUp() override {
        startDisplay();
        const std::uint16_t key = host::colorRefToRgb565(kTestKey);
        std::vector<TestPicture> bank(237);
        for (int n = 0; n < 237; ++n) {
            TestPicture& p = bank[n];
            p.keyed = true;
            // Pictures up to 123 are 16 by 16, 124 to 176 are 8 by 16, and from 177 on 8 by 8.
            // placed() relies on the same limit of 177.
            p.width = n <= 123 ? 16 : 8;
            p.height = n >= 177 ? 8 : 16;
            const int h = p.height;
            p.pixel = [n, h, key](int x, int y) { return x == 0 && y == h - 1 ? static_cast<std::uint16_t>(0x2000 + n) : key; };
        }
        // Replaces the glyph the loop put here. The sheet has 16 by 6 cells of 8 pixels, 96 in
        // all; 'A' is cell 33, in row 2 and column 1, so pixel (8, 16) holds 0x4021.
        bank[6] = TestPicture{128, 48, true, [key](int x, int y) {
                                  return x % 8 == 0 && y % 8 == 0 ? static_cast<std::uint16_t>(0x4000 + (y / 8) * 16 + x / 8) : key;
                              }};
        openBank(bank);
        loadSprite(6);
        // 81 is '0' + 33, the 16-pixel font's zero, and 235 is 'Z' + 145, the small font's last
        // letter.
        loadSprites(81, 235);
    }
    std::vector<Placed> placed() {
        std::vector<Placed> out;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int v = work(x, y);
                if (v < 0x2000 || v >= 0x2000 + 237) continue;
                const int n = v - 0x2000;
                // The mark is in the bottom row, so the glyph's height less one leads back to its
                // top, which may be negative.
                out.emplace_back(n, x, y - (n >= 177 ? 7 : 15));
            }
        }
        // The scan goes line by line; sorting by the left edge gives reading order even where
        // glyphs stand at different heights.
        std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return std::get<1>(a) < std::get<1>(b); });
        return out;
    }
    // The text the font sheet shows along a row, read from the cells' marks.
    std::string sheetText(int x, int y, int length) {
        std::string s;
        for (int i = 0; i < length; ++i) {
            const int v = work(x + 8 * i, y);
            // Cell 0 is the space, character 32. A place without a mark gives '?', so a missing
            // character shows up in the comparison.
            s += (v >= 0x4000 && v < 0x4000 + 96) ? static_cast<char>(32 + v - 0x4000) : '?';
        }
        return s;
    }
};

TEST_F(Text, GlyphPlacements) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<Placed> want;
    };
    // Picture number is character code plus an offset for each font: 33 for the 16-pixel, 76 for
    // the 8-pixel and 145 for the small one.
    const int N = 'N' + 76, O8 = 'O' + 76, W8 = 'W' + 76, colon8 = ':' + 76;
    // The caption has 14 characters, 112 pixels, so it starts at 160 - 56 = 104 with its top at
    // 120 - 8 = 112; the space draws nothing but takes its 8 pixels. Small centred text instead
    // puts the middle of its first glyph on x: 100 - 4 = 96, then 104. Its y = 240 case would have
    // its top at 236, still visible, but the y given is what is tested, so nothing is drawn.
    const Case cases[] = {
        {"loading caption", [] { drawText8Centred(160, 120, "NOW LOADING:::"); },
         {{N, 104, 112}, {O8, 112, 112}, {W8, 120, 112}, {'L' + 76, 136, 112}, {O8, 144, 112}, {'A' + 76, 152, 112},
          {'D' + 76, 160, 112}, {'I' + 76, 168, 112}, {N, 176, 112}, {'G' + 76, 184, 112}, {colon8, 192, 112},
          {colon8, 200, 112}, {colon8, 208, 112}}},
        {"16-pixel font leaves gaps for spaces and lower case", [] { drawText16(10, 20, "A b9"); },
         {{'A' + 33, 10, 20}, {'9' + 33, 58, 20}}},
        {"8-pixel font above the screen", [] { drawText8(0, -17, "A"); }, {}},
        {"8-pixel font just on the screen", [] { drawText8(0, -15, "A"); }, {{'A' + 76, 0, -15}}},
        {"8-pixel font below the screen", [] { drawText8(0, 240, "A"); }, {}},
        {"centred 8-pixel font tests the y given", [] { drawText8Centred(100, -17, "A"); }, {}},
        {"small font from the exclamation mark", [] { drawSmallText(8, 30, " !Z["); },
         {{'!' + 145, 16, 30}, {'Z' + 145, 24, 30}}},
        {"small font centred glyph by glyph", [] { drawSmallTextCentred(100, 50, "AB"); },
         {{'A' + 145, 96, 46}, {'B' + 145, 104, 46}}},
        {"small font below the screen", [] { drawSmallTextCentred(100, 240, "AB"); }, {}},
    };
    for (const auto& c : cases) {
        fillWork(0);
        c.draw();
        EXPECT_EQ(placed(), c.want) << c.name;
    }
}

TEST_F(Text, CreditLabel) {
    struct Case { int credits, playMode; const char* shown; };
    // The number takes two places, filled with a space; play mode 2 shows the free play text
    // whatever the credits.
    const Case cases[] = {{12, 0, "CREDIT12"}, {3, 0, "CREDIT 3"}, {0, 1, "CREDIT 0"}, {5, 2, "FREE PLAY"}};
    for (const auto& c : cases) {
        credits = static_cast<std::int16_t>(c.credits);
        playMode = static_cast<std::int16_t>(c.playMode);
        fillWork(0);
        drawCreditLabel();
        EXPECT_EQ(sheetText(232, 230, static_cast<int>(std::strlen(c.shown))), c.shown);
    }
    credits = 0;
    playMode = 0;
    // The sheet's cells below the space are never drawn; the pen still moves.
    fillWork(0);
    // The literal is in two parts because a hex escape takes all the hex digits that follow, and
    // would swallow the A.
    drawFontText(0, 0, "\x1f" "A");
    EXPECT_EQ(work(0, 0), 0);
    EXPECT_EQ(sheetText(8, 0, 1), "A");
}

TEST_F(Text, NowLoadingShowsTheCaptionOnBlack) {
    // Starts from white, so a black corner proves that the whole surface was cleared.
    fillWork(0xFFFF);
    showNowLoading();
    EXPECT_EQ(work(0, 0), 0);
    // The N stands at (104, 112) as in the caption case above, and its mark is 15 lines lower.
    EXPECT_EQ(work(104, 127), 0x2000 + 'N' + 76);
}

}  // namespace
