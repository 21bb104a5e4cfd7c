/*
 * Checks the DirectDraw and GDI layer on small pictures in memory whose pixels can be worked out
 * by hand, and the frame hash against its written definition. The blit tests build a Surfaces
 * pair, call blt and read the pixels back: first in a table of single cases, then in many
 * generated ones compared with referenceBlit, a plain model of the same operation. The GDI tests
 * draw through a DeviceContext, on a caller's buffer or on a selected bitmap. Pixels are 16-bit
 * 5-6-5 values, so colours read back may be rounded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/ddraw.h"
#include "host/gdi.h"
#include "backend.h"

namespace {

using host::BltFlags;
using host::DdResult;
using host::Rect;

// A blank destination and a patterned source in system memory. dd is declared first and so
// destroyed last, after the surfaces created from it.
struct Surfaces {
    std::unique_ptr<host::DirectDraw> dd;
    std::unique_ptr<host::Surface> dest, source;
    Surfaces(int dw, int dh, int sw, int sh) {
        // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(host::createDirectDraw(dd), DdResult::DD_OK);
        host::SurfaceDesc d;
        d.caps = host::SurfaceCaps::DDSCAPS_OFFSCREENPLAIN | host::SurfaceCaps::DDSCAPS_SYSTEMMEMORY;
        d.width = dw;
        d.height = dh;
        dd->createSurface(d, dest);
        d.width = sw;
        d.height = sh;
        dd->createSurface(d, source);
        // Source pixel (x, y) = 100 + 10y + x; pixel value 1 is the key colour where it is set.
        host::LockedSurface l;
        source->lock(nullptr, l);
        for (int y = 0; y < sh; ++y) {
            // The pitch is in bytes and a pixel takes two, hence the halving. Pixel (2, 1) gets
            // 100 + 10 + 2 = 112.
            for (int x = 0; x < sw; ++x) l.pixels[y * (l.pitch / 2) + x] = static_cast<std::uint16_t>(100 + 10 * y + x);
        }
        source->unlock();
    }
    // Takes the rows as packed, width() pixels apart; a wrong coordinate is not caught.
    std::uint16_t at(int x, int y) const { return dest->pixels()[y * dest->width() + x]; }
};

TEST(Blit, CopyKeyStretchAndClip) {
    struct Case {
        const char* name;
        Rect dest, source;
        BltFlags flags;
        bool clipper;
        DdResult result;
        std::vector<std::tuple<int, int, int>> expect;  // x, y, value (0: untouched)
    };
    // Expected values follow from the pattern. Stretched from 3x2 to 6x4, destination (5, 3) reads
    // source (5 * 3 / 6, 3 * 2 / 4) = (2, 1), which is 112. Placed at (-2, -1), the copy shows
    // source (2, 1) at the corner (0, 0), so clipping must not shift the picture.
    const Case cases[] = {
        {"copy", {2, 1, 5, 3}, {0, 0, 3, 2}, BltFlags::DDBLT_ROP, false, DdResult::DD_OK,
         {{2, 1, 100}, {4, 2, 112}, {1, 1, 0}, {5, 1, 0}}},
        {"stretch twice", {0, 0, 6, 4}, {0, 0, 3, 2}, BltFlags::DDBLT_ROP, false, DdResult::DD_OK,
         {{0, 0, 100}, {1, 1, 100}, {2, 0, 101}, {5, 3, 112}}},
        {"key skips the key value", {0, 0, 4, 3}, {0, 0, 4, 3}, BltFlags::DDBLT_KEYSRC, false, DdResult::DD_OK,
         {{1, 1, 0}, {0, 0, 100}, {2, 1, 112}}},
        {"clipped at a negative origin", {-2, -1, 2, 2}, {0, 0, 4, 3}, BltFlags::DDBLT_ROP, true, DdResult::DD_OK,
         {{0, 0, 112}, {1, 1, 123}}},
        {"clipped at the far edge", {6, 4, 10, 7}, {0, 0, 4, 3}, BltFlags::DDBLT_ROP, true, DdResult::DD_OK,
         {{6, 4, 100}, {7, 5, 111}}},
        {"outside without a clipper", {-1, 0, 3, 3}, {0, 0, 4, 3}, BltFlags::DDBLT_ROP, false,
         DdResult::DDERR_INVALIDRECT, {{0, 0, 0}}},
        {"source beyond the source", {0, 0, 4, 3}, {1, 1, 5, 4}, BltFlags::DDBLT_ROP, true,
         DdResult::DDERR_INVALIDRECT, {{0, 0, 0}, {2, 2, 0}}},
        {"source at a negative place", {0, 0, 2, 2}, {-1, 0, 1, 2}, BltFlags::DDBLT_KEYSRC, true,
         DdResult::DDERR_INVALIDRECT, {{0, 0, 0}}},
    };
    for (const auto& c : cases) {
        Surfaces s(8, 6, 4, 3);
        // Source pixel (1, 1) has value 111. The key is set in every case but counts only with
        // DDBLT_KEYSRC: the far-edge copy still writes 111 at (7, 5).
        s.source->setColorKey(111, 111);
        if (c.clipper) {
            std::shared_ptr<host::Clipper> clip;
            s.dd->createClipper(clip);
            // The clip list covers the destination only. A source rectangle that leaves the 4x3
            // source is refused even with a clipper, and nothing is drawn.
            clip->setClipList({Rect{0, 0, 8, 6}});
            s.dest->setClipper(clip);
        }
        EXPECT_EQ(s.dest->blt(&c.dest, s.source.get(), &c.source, c.flags), c.result) << c.name;
        for (auto [x, y, v] : c.expect) EXPECT_EQ(s.at(x, y), v) << c.name << " at " << x << "," << y;
    }
}

// The rectangles overlap by two pixels. Copying from left to right in place would spread the first
// pixel and give 100 four times; the old pixels give 100, 100, 101, 102.
TEST(Blit, WithinOneSurfaceReadsTheOldPixels) {
    Surfaces s(4, 3, 4, 3);
    const Rect from{0, 0, 3, 1}, to{1, 0, 4, 1};
    ASSERT_EQ(s.source->blt(&to, s.source.get(), &from, BltFlags::DDBLT_ROP), DdResult::DD_OK);
    const std::uint16_t* p = s.source->pixels();
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 101);
    EXPECT_EQ(p[3], 102);
}

// The blit's meaning pixel by pixel: every destination pixel inside the clip reads source pixel
// (x * sw / dw, y * sh / dh) of the source as it was before the blit, unless that is a key pixel.
std::vector<std::uint16_t> referenceBlit(std::vector<std::uint16_t> dest, int width, int height,
                                         const std::vector<std::uint16_t>& source, int sourceWidth, Rect d, Rect s,
                                         bool keyed, std::uint16_t keyLow, std::uint16_t keyHigh) {
    // The bounds are clipped, but the scaling below measures from the unclipped corner: with
    // d.left at -2, column 0 is the third column of the picture.
    for (int y = std::max(d.top, 0); y < std::min(d.bottom, height); ++y) {
        for (int x = std::max(d.left, 0); x < std::min(d.right, width); ++x) {
            // Integer division rounds down: for a width of 9 shown at 18, offsets 4 and 5 both
            // read source column 2.
            const int sx = s.left + (x - d.left) * s.width() / d.width();
            const int sy = s.top + (y - d.top) * s.height() / d.height();
            const std::uint16_t p = source[sy * sourceWidth + sx];
            // Both ends of the key range are included.
            if (!keyed || p < keyLow || p > keyHigh) dest[y * width + x] = p;
        }
    }
    return dest;
}

// Each trial builds fresh surfaces, draws random rectangles and keys, and compares the whole
// target with the model, so a pixel written outside the destination rectangle fails too.
TEST(Blit, EveryShapeOfBlitMatchesThePixelByPixelMeaning) {
    // Source widths against destination widths: same size, exact double (odd and even starts),
    // other stretches and shrinks; each in many places, half of them hanging over an edge.
    const std::pair<int, int> widths[] = {{16, 16}, {37, 37}, {9, 18}, {20, 40}, {12, 30}, {30, 12}, {7, 8}, {40, 21}};
    // A fixed seed makes every run go through the same trials, so a failure can be repeated.
    // next(n) gives 0 to n - 1 and takes the upper bits, since the low bits of such a generator
    // repeat quickly.
    std::uint32_t seed = 12345;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    const int W = 64, H = 40;
    for (const auto& [sw, dw] : widths) {
        for (int trial = 0; trial < 96; ++trial) {
            // Within any six trials in a row, both sources occur keyed and unkeyed.
            const bool self = trial % 3 == 2, keyed = trial % 2 == 1;
            Surfaces s(W, H, W, H);
            std::shared_ptr<host::Clipper> clip;
            s.dd->createClipper(clip);
            clip->setClipList({Rect{0, 0, W, H}});
            s.dest->setClipper(clip);
            // Either surface can be the target, so both need the clipper.
            s.source->setClipper(clip);
            host::LockedSurface l;
            s.dest->lock(nullptr, l);
            // Values from 0x8000 up lie far above the source pattern, which ends at 100 + 390 + 63
            // = 553, so an untouched pixel cannot pass for a copied one.
            for (int i = 0; i < W * H; ++i) l.pixels[i] = static_cast<std::uint16_t>(0x8000 + i);
            s.dest->unlock();
            host::Surface* target = self ? s.source.get() : s.dest.get();
            // Key values fall inside the source pattern (100 + 10y + x), so some pixels are keyed.
            const std::uint16_t keyLow = static_cast<std::uint16_t>(100 + next(300)), keyHigh = keyLow + next(40);
            s.source->setColorKey(keyLow, keyHigh);
            // At least one row each, which keeps the model from dividing by zero.
            const int sh = 1 + next(H / 2), dh = 1 + next(H);
            // Only the origin is used; the + 1 lets the source rectangle touch the far edge
            // without leaving the surface. Braces evaluate from left to right, so the order of the
            // draws is fixed.
            const Rect src{next(W - sw + 1), next(H - sh + 1), 0, 0};
            const Rect from{src.left, src.top, src.left + sw, src.top + sh};
            // Starts up to half a picture before the surface and may lie wholly past its far edge;
            // that too must return DD_OK and change nothing.
            const int dx = next(W + dw) - dw / 2, dy = next(H + dh) - dh / 2;
            const Rect to{dx, dy, dx + dw, dy + dh};
            // Both copies are taken before the blit, because the target may be the source itself.
            const std::vector<std::uint16_t> before(target->pixels(), target->pixels() + W * H);
            const std::vector<std::uint16_t> sourcePixels(s.source->pixels(), s.source->pixels() + W * H);
            const auto expected = referenceBlit(before, W, H, sourcePixels, W, to, from, keyed, keyLow, keyHigh);
            ASSERT_EQ(target->blt(&to, s.source.get(), &from, keyed ? BltFlags::DDBLT_KEYSRC : BltFlags::DDBLT_ROP),
                      DdResult::DD_OK);
            const std::vector<std::uint16_t> after(target->pixels(), target->pixels() + W * H);
            ASSERT_EQ(after, expected) << sw << "->" << dw << " trial " << trial << (self ? " within one surface" : "")
                                       << (keyed ? " keyed" : "") << " to " << to.left << "," << to.top;
        }
    }
}

TEST(Gdi, StretchDibitsOf8And24Bits) {
    // A 2x2 bottom-up DIB: the stored first row is the bottom one.
    host::DibInfo eight;
    eight.width = 2;
    eight.height = 2;
    eight.bitCount = 8;
    eight.palette = {host::rgb(255, 0, 0), host::rgb(0, 255, 0), host::rgb(0, 0, 255)};
    // Palette indices, each row padded to four bytes: red and green at the bottom, blue twice on
    // top.
    const std::uint8_t bits8[] = {0, 1, 0, 0, 2, 2, 0, 0};
    host::DibInfo rgb24 = eight;
    rgb24.bitCount = 24;
    rgb24.palette.clear();
    // The same picture as blue, green, red triples; six bytes a row are padded to eight.
    const std::uint8_t bits24[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
    // The sizes are taken here, where the arrays are still arrays; inside the tuple they are only
    // pointers.
    for (const auto& [info, bits, size] : {std::tuple{&eight, bits8, sizeof bits8}, std::tuple{&rgb24, bits24, sizeof bits24}}) {
        std::vector<std::uint16_t> px(16, 7);
        host::DeviceContext dc(host::PixelBuffer{px.data(), 4, 4, 4});
        // The result counts source rows, 2, and not the four rows drawn. Each source pixel covers
        // 2x2 pixels, so (2, 2) shows the bottom right one, green.
        EXPECT_EQ(dc.stretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits, size, *info, host::DIB_RGB_COLORS, host::SRCCOPY), 2);
        EXPECT_EQ(dc.getPixel(0, 0), host::rgb(0, 0, 255)) << info->bitCount;
        EXPECT_EQ(dc.getPixel(3, 1), host::rgb(0, 0, 255)) << info->bitCount;
        EXPECT_EQ(dc.getPixel(1, 3), host::rgb(255, 0, 0)) << info->bitCount;
        EXPECT_EQ(dc.getPixel(2, 2), host::rgb(0, 255, 0)) << info->bitCount;
        // Rows that do not fit the bits given are refused whole.
        std::fill(px.begin(), px.end(), 7);
        // The byte left out is only padding of the last row, yet the call draws nothing and
        // returns 0.
        EXPECT_EQ(dc.stretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, size - 1, *info, host::DIB_RGB_COLORS, host::SRCCOPY), 0);
        EXPECT_EQ(px[0], 7);
    }
}

TEST(Gdi, MemoryBitmapsAndStockBrushes) {
    auto memory = host::createCompatibleDC(nullptr);
    auto bitmap = host::createCompatibleBitmap(memory.get(), 3, 2);
    ASSERT_TRUE(bitmap);
    // No bitmap was selected before, so there is no earlier one to return.
    EXPECT_EQ(memory->selectBitmap(bitmap), nullptr);
    EXPECT_EQ(memory->getPixel(2, 1), host::rgb(0, 0, 0));
    // The rectangle reaches past the 3x2 bitmap and is cut to it; column 0 lies outside it and
    // stays black.
    EXPECT_TRUE(memory->fillRect(Rect{1, 0, 9, 9}, host::StockBrush::GRAY_BRUSH));
    EXPECT_EQ(memory->getPixel(0, 0), host::rgb(0, 0, 0));
    // Five bits hold 128 as 16, which widens to 16 * 8 + 4 = 132; six bits hold it as 32, which
    // widens to 32 * 4 + 2 = 130.
    EXPECT_EQ(memory->getPixel(2, 1), host::rgb(132, 130, 132));  // 128 grey as 5-6-5 shows it
    EXPECT_EQ(bitmap->pixels[5], host::colorRefToRgb565(host::rgb(128, 128, 128)));
    EXPECT_EQ(memory->getPixel(3, 0), host::CLR_INVALID);
    EXPECT_EQ(memory->setPixel(-1, 0, host::rgb(1, 1, 1)), host::CLR_INVALID);
}

}  // namespace

namespace {

// The frame hash as the trace line documents it, word by word.
std::uint64_t documentedFrameHash(const std::vector<std::uint16_t>& picture) {  // 320x240
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Takes four pixels at a time, so the pixel count has to be a multiple of four; 320 * 240 =
    // 76800 is.
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        std::uint64_t word = 0;
        // The first pixel goes into the lowest 16 bits, whatever the machine's byte order.
        for (int k = 0; k < 4; ++k) word |= std::uint64_t{picture[i + k]} << (16 * k);
        h = (h ^ word) * 0x100000001b3ull;
        // Multiplying carries changes only upwards; this brings the upper half back into the
        // lower.
        h ^= h >> 32;
    }
    return h;
}

TEST(FrameHash, FollowsItsDefinitionAtBothDisplaySizes) {
    std::vector<std::uint16_t> picture(320 * 240), doubled(640 * 480);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const auto p = static_cast<std::uint16_t>(x * 131 + y * 977 + (x * y) % 7);
            picture[y * 320 + x] = p;
            // Only the even pixels of even rows are read; the others differ so that reading them shows.
            for (int d = 0; d < 4; ++d) doubled[(2 * y + d / 2) * 640 + 2 * x + d % 2] = d ? static_cast<std::uint16_t>(~p) : p;
        }
    const std::uint64_t expected = documentedFrameHash(picture);
    EXPECT_EQ(host::detail::frameHash(picture.data(), 320, 240), expected);
    EXPECT_EQ(host::detail::frameHash(doubled.data(), 640, 480), expected);
    // Changes one bit of the very last pixel, which shows that the hash reads to the end.
    picture[320 * 240 - 1] ^= 1;
    EXPECT_NE(host::detail::frameHash(picture.data(), 320, 240), expected);
}

}  // namespace
