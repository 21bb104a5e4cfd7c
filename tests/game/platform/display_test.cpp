/*
 * Checks what reaches the screen, using the headless backend, which keeps the last shown frame and
 * counts the frames presented. A test draws into the 320 by 240 work surface, calls flipScreen and
 * reads the shown frame; the keep-surface and colour-key tests read surface pixels directly
 * instead. The display size and any fault have to be chosen before startDisplay, which resets the
 * backend and initialises DirectDraw. The last test needs no display and checks how error codes
 * are named and reported.
 */
#include <gtest/gtest.h>

#include "../headless/headless_backend.h"
#include "game/platform/bank_fixture.h"
#include "platform/options.h"

namespace {

// Looks the backend up on each call, because startDisplay resets it and a reference kept from
// before would be stale.
const std::vector<std::uint16_t>& shownFrame() {
    return dynamic_cast<host::detail::HeadlessBackend&>(host::detail::backend()).lastFrame();
}
std::int64_t shownFrames() { return host::detail::backend().presentedFrames(); }

// Work pixel (x, y) holds a value made from its place, so a wrong offset or scale shows.
std::uint16_t pattern(int x, int y) { return static_cast<std::uint16_t>(0x1000 + x * 7 + y * 131); }

void drawPattern() {
    host::LockedSurface l;
    ASSERT_EQ(workSurface->lock(nullptr, l), host::DdResult::DD_OK);
    for (int y = 0; y < 240; ++y) {
        // The pitch is in bytes and a pixel takes two, hence the halving; a row may be longer than
        // 320 pixels.
        for (int x = 0; x < 320; ++x) l.pixels[y * (l.pitch / 2) + x] = pattern(x, y);
    }
    workSurface->unlock();
}

class Display : public DisplayFixture {};

TEST_F(Display, PresentStretchesTheWorkSurfaceToTheDisplayMode) {
    // The large mode goes first because its hash is the one the small mode is compared with.
    for (int big : {1, 0}) {
        options.resolution640 = big;
        displayRect = big ? host::Rect{0, 0, 640, 480} : host::Rect{0, 0, 320, 240};
        startDisplay();
        drawPattern();
        flipScreen();
        const int w = big ? 640 : 320, h = big ? 480 : 240;
        ASSERT_EQ(shownFrame().size(), static_cast<std::size_t>(w * h)) << big;
        // Points outside the small mode are skipped there. In the large mode a work pixel covers 2
        // by 2 screen pixels, so (637, 3) shows work pixel (318, 1).
        for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {637, 3}, {639, 479}, {200, 100}}) {
            if (x >= w || y >= h) continue;
            const int s = big ? 2 : 1;
            EXPECT_EQ(shownFrame()[y * w + x], pattern(x / s, y / s)) << big << " at " << x << "," << y;
        }
        // Both modes show the same frame, so they hash alike.
        static std::uint64_t firstHash = 0;
        // The two buffers differ in size, so equal hashes mean that frameHash evens out the scale
        // from the width and height it is given.
        const std::uint64_t hash = host::detail::frameHash(shownFrame().data(), w, h);
        if (big) firstHash = hash; else EXPECT_EQ(hash, firstHash);
        releaseDirectDraw();
    }
}

TEST_F(Display, FlippingOffShowsNothingNew) {
    options.resolution640 = 0;
    displayRect = host::Rect{0, 0, 320, 240};
    startDisplay();
    fillWork(0x1234);
    flipScreen();
    const auto frames = shownFrames();
    // Drawing still changes the work surface while flipping is off; just the presenting stops.
    // That is why the flip after enableFlip shows 0x4321 without a new fill.
    disableFlip();
    fillWork(0x4321);
    flipScreen();
    EXPECT_EQ(shownFrames(), frames);
    EXPECT_EQ(shownFrame()[0], 0x1234);
    enableFlip();
    flipScreen();
    EXPECT_EQ(shownFrames(), frames + 1);
    EXPECT_EQ(shownFrame()[0], 0x4321);
}

TEST_F(Display, ALostFlipDropsThatFrameOnly) {
    options.resolution640 = 0;
    displayRect = host::Rect{0, 0, 320, 240};
    startDisplay("surface-lost@2");
    const std::uint16_t colours[] = {0x1111, 0x2222, 0x3333, 0x4444};
    std::vector<std::uint16_t> shown;
    for (auto c : colours) {
        fillWork(c);
        flipScreen();
        // Read after each flip, so the lost one repeats the colour before it: 0x1111 appears twice
        // and 0x2222 is missing.
        shown.push_back(shownFrame()[0]);
    }
    // The second frame is lost with the display; the surfaces come back and the next frames show.
    EXPECT_EQ(shown, (std::vector<std::uint16_t>{0x1111, 0x1111, 0x3333, 0x4444}));
    // Four flips, one lost: a dropped frame is not counted as presented.
    EXPECT_EQ(shownFrames(), 3);
    EXPECT_EQ(workSurface->isLost(), host::DdResult::DD_OK);
}

TEST_F(Display, KeepSurfaceWithANegativeOriginIsBlackAndOffset) {
    startDisplay();
    // Each marker pixel has its own value, from 0x7000 at (0, 0) to 0x7000 + 3 + 4 * 3 = 0x700F at
    // (3, 3), so a shifted copy shows.
    TestPicture marker{4, 4, false, [](int x, int y) { return static_cast<std::uint16_t>(0x7000 + x + 4 * y); }};
    openBank({marker});
    loadSprite(0);
    // The size is the distance between the edges: 376 + 56 = 432 wide and 240 + 56 = 296 high.
    createKeepSurface(host::Rect{-56, -56, 376, 240});
    ASSERT_TRUE(keepSurface);
    EXPECT_EQ(keepSurface->width(), 432);
    EXPECT_EQ(keepSurface->height(), 296);
    // Fresh: black all over.
    for (std::size_t i = 0; i < 432u * 296u; ++i) ASSERT_EQ(keepSurface->pixels()[i], 0) << i;
    drawSpriteToKeep(0, 0, 0);
    EXPECT_EQ(keepSurface->pixels()[56 * 432 + 56], 0x7000);
    EXPECT_EQ(keepSurface->pixels()[59 * 432 + 59], 0x7000 + 15);
    // Scene point (0,0) is keep pixel (56,56): restoring puts the marker at the work surface's corner.
    fillWork(0xFFFF);
    restoreScreenFromKeep();
    EXPECT_EQ(work(0, 0), 0x7000);
    EXPECT_EQ(work(3, 3), 0x7000 + 15);
    // The work surface was white before the restore, so black here proves that the copy reaches
    // the far corner and not just the marker.
    EXPECT_EQ(work(319, 239), 0);
    // A keep of any origin starts black: a second one drops the first one's drawing.
    createKeepSurface(host::Rect{-20, -10, 340, 250});
    // White again, so that the black found below must come from the new keep surface and not from
    // an earlier picture.
    fillWork(0xFFFF);
    restoreScreenFromKeep();
    EXPECT_EQ(work(0, 0), 0);
    EXPECT_EQ(work(200, 150), 0);
}

TEST_F(Display, ColourKeysMatchThePixelsGdiWrites) {
    startDisplay();
    host::SurfaceDesc desc;
    desc.caps = host::SurfaceCaps::DDSCAPS_OFFSCREENPLAIN | host::SurfaceCaps::DDSCAPS_SYSTEMMEMORY;
    desc.width = 2;
    desc.height = 1;
    std::unique_ptr<host::Surface> s;
    ASSERT_EQ(directDraw->createSurface(desc, s), host::DdResult::DD_OK);
    const host::ColorRef colours[] = {host::rgb(255, 0, 255), host::rgb(0, 0, 0), host::rgb(7, 3, 7),
                                      host::rgb(128, 128, 128), host::rgb(255, 255, 255), host::rgb(12, 200, 99)};
    for (host::ColorRef c : colours) {
        host::DeviceContext* dc = nullptr;
        ASSERT_EQ(s->getDC(dc), host::DdResult::DD_OK);
        // A known colour at (0, 0) shows below whether matchColour leaves that pixel as it found
        // it.
        dc->setPixel(0, 0, host::rgb(1, 2, 3));
        dc->setPixel(1, 0, c);
        // What GDI reads back and writes again is the same pixel.
        const host::ColorRef back = dc->getPixel(1, 0);
        dc->setPixel(1, 0, back);
        // The device context goes back before the pixels are read or matchColour is called, since
        // DirectDraw keeps a surface locked while one is out.
        s->releaseDC(dc);
        const std::uint16_t written = s->pixels()[1];
        EXPECT_EQ(written, host::colorRefToRgb565(c));
        EXPECT_EQ(matchColour(s.get(), c), written) << std::hex << c;
        EXPECT_EQ(s->pixels()[0], host::colorRefToRgb565(host::rgb(1, 2, 3))) << "pixel (0,0) is put back";
    }
    // With CLR_INVALID there is no colour to match, and the result is the value already at pixel
    // (0, 0).
    EXPECT_EQ(matchColour(s.get(), host::CLR_INVALID), s->pixels()[0]);

    // A keyed blit drops exactly the pixels drawn in the key colour.
    setSurfaceColourKey(s.get(), host::rgb(7, 3, 7));
    host::DeviceContext* dc = nullptr;
    s->getDC(dc);
    dc->setPixel(0, 0, host::rgb(7, 3, 7));
    dc->setPixel(1, 0, host::rgb(200, 10, 10));
    s->releaseDC(dc);
    fillWork(0x0841);
    // Right and bottom edges are exclusive, so this is 2 by 1 pixels, the size of the source, and
    // nothing is stretched. The key-coloured left pixel leaves the 0x0841 background in place.
    const host::Rect dest{10, 10, 12, 11};
    ASSERT_EQ(workSurface->blt(&dest, s.get(), nullptr, host::BltFlags::DDBLT_KEYSRC), host::DdResult::DD_OK);
    EXPECT_EQ(work(10, 10), 0x0841);
    EXPECT_EQ(work(11, 10), host::colorRefToRgb565(host::rgb(200, 10, 10)));
}

// Codes without a name of their own, such as 1, share one catch-all text. logDirectDrawError
// returns 1 for code 0, which is success, and 0 for the errors listed, named or not.
TEST(DirectDrawErrors, NamesForTheTrace) {
    struct Case { std::uint32_t code; const char* name; };
    const Case cases[] = {{0x80004001u, "DDERR_UNSUPPORTED"},       {0x80004005u, "DDERR_GENERIC"},
                          {0x80070057u, "DDERR_INVALIDPARAMS"},     {0x88760082u, "DDERR_INVALIDOBJECT"},
                          {0x887600E1u, "DDERR_NOEXCLUSIVEMODE"},   {0x887601C2u, "DDERR_SURFACELOST"},
                          {0x8876023Cu, "DDERR_NOPALETTEATTACED"},  {0x8876021Cu, "DDERR_other retrun"},
                          {1u, "DDERR_other retrun"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(directDrawErrorName(c.code), c.name);
        EXPECT_EQ(logDirectDrawError(c.code), 0);
    }
    EXPECT_EQ(logDirectDrawError(0), 1);
}

}  // namespace
