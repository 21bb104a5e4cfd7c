#include <gtest/gtest.h>

#include "host/ddraw.h"
#include "host/gdi.h"

namespace {

using host::BltFlags;
using host::DdResult;
using host::Rect;

struct Surfaces {
    std::unique_ptr<host::DirectDraw> dd;
    std::unique_ptr<host::Surface> dest, source;
    Surfaces(int dw, int dh, int sw, int sh) {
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
            for (int x = 0; x < sw; ++x) l.pixels[y * (l.pitch / 2) + x] = static_cast<std::uint16_t>(100 + 10 * y + x);
        }
        source->unlock();
    }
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
        s.source->setColorKey(111, 111);
        if (c.clipper) {
            std::shared_ptr<host::Clipper> clip;
            s.dd->createClipper(clip);
            clip->setClipList({Rect{0, 0, 8, 6}});
            s.dest->setClipper(clip);
        }
        EXPECT_EQ(s.dest->blt(&c.dest, s.source.get(), &c.source, c.flags), c.result) << c.name;
        for (auto [x, y, v] : c.expect) EXPECT_EQ(s.at(x, y), v) << c.name << " at " << x << "," << y;
    }
}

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

TEST(Gdi, StretchDibitsOf8And24Bits) {
    // A 2x2 bottom-up DIB: the stored first row is the bottom one.
    host::DibInfo eight;
    eight.width = 2;
    eight.height = 2;
    eight.bitCount = 8;
    eight.palette = {host::rgb(255, 0, 0), host::rgb(0, 255, 0), host::rgb(0, 0, 255)};
    const std::uint8_t bits8[] = {0, 1, 0, 0, 2, 2, 0, 0};
    host::DibInfo rgb24 = eight;
    rgb24.bitCount = 24;
    rgb24.palette.clear();
    const std::uint8_t bits24[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
    for (const auto& [info, bits, size] : {std::tuple{&eight, bits8, sizeof bits8}, std::tuple{&rgb24, bits24, sizeof bits24}}) {
        std::vector<std::uint16_t> px(16, 7);
        host::DeviceContext dc(host::PixelBuffer{px.data(), 4, 4, 4});
        EXPECT_EQ(dc.stretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits, size, *info, host::DIB_RGB_COLORS, host::SRCCOPY), 2);
        EXPECT_EQ(dc.getPixel(0, 0), host::rgb(0, 0, 255)) << info->bitCount;
        EXPECT_EQ(dc.getPixel(3, 1), host::rgb(0, 0, 255)) << info->bitCount;
        EXPECT_EQ(dc.getPixel(1, 3), host::rgb(255, 0, 0)) << info->bitCount;
        EXPECT_EQ(dc.getPixel(2, 2), host::rgb(0, 255, 0)) << info->bitCount;
        // Rows that do not fit the bits given are refused whole.
        std::fill(px.begin(), px.end(), 7);
        EXPECT_EQ(dc.stretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, size - 1, *info, host::DIB_RGB_COLORS, host::SRCCOPY), 0);
        EXPECT_EQ(px[0], 7);
    }
}

TEST(Gdi, MemoryBitmapsAndStockBrushes) {
    auto memory = host::createCompatibleDC(nullptr);
    auto bitmap = host::createCompatibleBitmap(memory.get(), 3, 2);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(memory->selectBitmap(bitmap), nullptr);
    EXPECT_EQ(memory->getPixel(2, 1), host::rgb(0, 0, 0));
    EXPECT_TRUE(memory->fillRect(Rect{1, 0, 9, 9}, host::StockBrush::GRAY_BRUSH));
    EXPECT_EQ(memory->getPixel(0, 0), host::rgb(0, 0, 0));
    EXPECT_EQ(memory->getPixel(2, 1), host::rgb(132, 130, 132));  // 128 grey as 5-6-5 shows it
    EXPECT_EQ(bitmap->pixels[5], host::colorRefToRgb565(host::rgb(128, 128, 128)));
    EXPECT_EQ(memory->getPixel(3, 0), host::CLR_INVALID);
    EXPECT_EQ(memory->setPixel(-1, 0, host::rgb(1, 1, 1)), host::CLR_INVALID);
}

}  // namespace

namespace {
// Held the way the game holds its surfaces: by a global made before the host's own lists.
std::unique_ptr<host::Surface> heldAtExit;
}  // namespace

// A process that ends through exit with surfaces still held destroys them after the host's
// statics: the surface list must still be there for them (the sanitizer build sees it otherwise).
TEST(Surfaces, HeldByGlobalsAtExitAreDestroyedSafely) {
    EXPECT_EXIT(
        {
            std::unique_ptr<host::DirectDraw> dd;
            host::createDirectDraw(dd);
            host::SurfaceDesc d;
            d.caps = host::SurfaceCaps::DDSCAPS_OFFSCREENPLAIN;  // video memory: on the list
            d.width = d.height = 4;
            dd->createSurface(d, heldAtExit);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
