/*
 * Writes small picture banks to disk and checks how they are opened, loaded in batches, drawn and
 * refused when damaged. Most pictures come from numbered, whose pixels tell which picture and
 * which place they were read from, so a mixed-up offset shows as a wrong value. Drawing is checked
 * through single pixels of the work surface, filled with a known colour beforehand. A test opens
 * its bank first and then loads pictures before drawing them, since drawing one that is not loaded
 * leaves the surface as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/platform/bank_fixture.h"
#include "trace.h"

namespace {

// Picture n is w x h with pixel (x, y) = 0x1000 * (n + 1) + 16y + x: every pixel names its picture.
TestPicture numbered(int n, int w, int h, bool keyed = false) {
    // Pixel (3, 1) of picture 2 is 0x3000 + 16 + 3 = 0x3013. Values are unique within a picture up
    // to 16 pixels wide; beyond that, (16, 0) equals (0, 1). From n = 15 on, the sum no longer
    // fits in 16 bits.
    return TestPicture{w, h, keyed, [n](int x, int y) { return static_cast<std::uint16_t>(0x1000 * (n + 1) + 16 * y + x); }};
}

class Pictures : public DisplayFixture {
protected:
    void SetUp() override { startDisplay(); }
    // Every loaded picture of 0..count-1 holds its own pixels.
    void expectOwnPixels(int count) {
        for (int n = 0; n < count; ++n) {
            ASSERT_TRUE(spriteLoaded(n)) << n;
            const host::Surface& s = *sprites[n].surface;
            for (int y = 0; y < s.height(); ++y) {
                for (int x = 0; x < s.width(); ++x) {
                    // Indexing by y * width relies on the surface's rows following one another
                    // without padding.
                    ASSERT_EQ(s.pixels()[y * s.width() + x], 0x1000 * (n + 1) + 16 * y + x) << n << " " << x << "," << y;
                }
            }
        }
    }
};

TEST_F(Pictures, BatchesStayWithinTheLimitAndSkipLoadedPictures) {
    std::vector<TestPicture> bank;
    for (int n = 0; n < 8; ++n) bank.push_back(numbered(n, 4 + n, 3));
    openBank(bank);
    // Room for about two pictures a read: eight pictures take four reads or more, none larger than the limit.
    pictureBatchBytes = 2 * (54 + 3 * 36) + 10;
    // Two pictures in the middle are loaded first, so the full range that follows has a gap to
    // skip. The read count is taken after them and covers only the second call.
    loadSprites(3, 4);
    const int before = pictureBatchReads();
    loadSprites(0, 7);
    EXPECT_GE(pictureBatchReads() - before, 4);
    // Six pictures are still to be loaded, so a read for each is the most that can be needed.
    EXPECT_LE(pictureBatchReads() - before, 6);
    expectOwnPixels(8);
    // A picture larger than a batch is read on its own.
    freeSprites(0, 7);
    // Ten bytes is less than a bitmap's headers alone, so no picture fits in a batch.
    pictureBatchBytes = 10;
    loadSprites(0, 7);
    expectOwnPixels(8);
}

TEST_F(Pictures, OutOfRangeAndUnloadedPicturesDoNothing) {
    openBank({numbered(0, 4, 4), numbered(1, 4, 4)});
    // The range runs past the bank at both ends; only its two pictures, 0 and 1, are there to
    // load.
    loadSprites(-3, 9);
    EXPECT_TRUE(spriteLoaded(0));
    EXPECT_TRUE(spriteLoaded(1));
    EXPECT_FALSE(spriteLoaded(2));
    fillWork(0x0042);
    freeSprite(1);
    freeSprite(1);
    freeSprite(5000);
    drawSprite(1, 0, 0);
    drawSprite(-1, 0, 0);
    drawSprite(2, 0, 0);
    tileSprite(7);
    drawSpriteToKeep(9, 0, 0);
    copySpriteRect(1, host::Rect{0, 0, 2, 2}, 0, 0);
    // One check covers all the draws above, since each was aimed at the top-left corner or would
    // tile over it. The draw of picture 0 that follows proves that this pixel can change.
    EXPECT_EQ(work(0, 0), 0x0042);
    drawSprite(0, 0, 0);
    EXPECT_EQ(work(0, 0), 0x1000);
    closePictureBank();
    drawSprite(0, 0, 0);  // after closing, nothing is loaded
}

TEST_F(Pictures, TilingAndCentring) {
    // Only the top-left pixel of each picture is opaque; the rest is the key colour.
    const std::uint16_t key = host::colorRefToRgb565(kTestKey);
    openBank({TestPicture{64, 60, true, [key](int x, int y) { return x == 0 && y == 0 ? std::uint16_t{0x0123} : key; }},
              TestPicture{25, 25, true, [key](int x, int y) { return x == 0 && y == 0 ? std::uint16_t{0x0456} : key; }}});
    loadSprites(0, 1);
    fillWork(0);
    tileSprite(0);
    int marks = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (work(x, y) == 0x0123) {
                ++marks;
                EXPECT_EQ(x % 64, 0);
                EXPECT_EQ(y % 60, 0);
            }
        }
    }
    // A 320 x 240 surface takes five 64-pixel tiles across and four 60-pixel tiles down, and each
    // leaves one mark at its corner.
    EXPECT_EQ(marks, 5 * 4);
    fillWork(0);
    drawSpriteCentred(1, 100, 100);
    // Half of 25 rounds down to 12, so the picture's corner lands at 100 - 12 = 88 on both axes.
    EXPECT_EQ(work(88, 88), 0x0456);
    EXPECT_EQ(work(89, 89), 0);
}

TEST_F(Pictures, RectangleCopiesAreOpaqueAndStayOnThePicture) {
    openBank({numbered(0, 40, 30, true)});
    loadSprite(0);
    fillWork(0);
    copySpriteRect(0, host::Rect{10, 5, 20, 10}, 100, 50);
    EXPECT_EQ(work(100, 50), 0x1000 + 16 * 5 + 10);
    // The right and bottom edges are not included: columns 10 to 19 and rows 5 to 9 are copied, so
    // the last pixel lands at (109, 54) and (110, 50) stays empty.
    EXPECT_EQ(work(109, 54), 0x1000 + 16 * 9 + 19);
    EXPECT_EQ(work(110, 50), 0);
    // A window hanging over the picture's edge copies the part on the picture, at its place.
    fillWork(0);
    copySpriteRect(0, host::Rect{30, 20, 50, 40}, 0, 0);
    EXPECT_EQ(work(0, 0), 0x1000 + 16 * 20 + 30);
    // The picture is 40 x 30, so only 10 x 10 of the 20 x 20 window lies on it, and its last pixel
    // is (39, 29).
    EXPECT_EQ(work(9, 9), 0x1000 + 16 * 29 + 39);
    EXPECT_EQ(work(10, 0), 0);
}

TEST_F(Pictures, ADamagedBankIsRefused) {
    struct Case {
        const char* name;
        const char* named;  // the file the message names
        std::function<void(const std::string& dir)> damage;
    };
    const auto patch = [](const std::string& path, std::size_t at, std::vector<std::uint8_t> bytes) {
        // Opened for both reading and writing because writing alone would empty the file before
        // the patch.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // The index has 16-byte records with the picture's offset at 0 and its width and height at 4
    // and 6. Two pictures make three records, the last marking the end at byte 32. The message
    // names entry.dat only when the index is missing, cut or too long; wrong values inside it are
    // reported against Pict.dat.
    const Case cases[] = {
        {"no index", "entry.dat", [](const std::string& d) { std::filesystem::remove(d + "/entry.dat"); }},
        {"no pictures", "Pict.dat", [](const std::string& d) { std::filesystem::remove(d + "/Pict.dat"); }},
        {"index cut mid-record", "entry.dat", [](const std::string& d) { std::filesystem::resize_file(d + "/entry.dat", 40); }},
        {"pictures cut short", "Pict.dat", [](const std::string& d) { std::filesystem::resize_file(d + "/Pict.dat", 120); }},
        {"offsets falling", "Pict.dat", [&](const std::string& d) { patch(d + "/entry.dat", 16, {0, 0, 0, 0}); }},
        {"width not the bitmap's", "Pict.dat", [&](const std::string& d) { patch(d + "/entry.dat", 4, {5, 0}); }},
        {"not a bitmap", "Pict.dat", [&](const std::string& d) { patch(d + "/Pict.dat", 0, {'X'}); }},
        {"pixel offset beyond the picture", "Pict.dat", [&](const std::string& d) { patch(d + "/Pict.dat", 10, {0, 1, 0, 0}); }},
        {"compressed", "Pict.dat", [&](const std::string& d) { patch(d + "/Pict.dat", 30, {1}); }},
        {"too many records", "entry.dat", [](const std::string& d) { std::filesystem::resize_file(d + "/entry.dat", 16 * 2431); }},
        {"an offset far past the file, rows far in", "Pict.dat",
         [&](const std::string& d) {
             // Record 1's offset is also where picture 0 ends, so picture 0 claims 0xFF000000
             // bytes, and pixel rows at 0xF0000000 lie within that claim. Checking the rows
             // against the claimed size alone would let them through.
             patch(d + "/entry.dat", 16, {0, 0, 0, 0xFF});
             patch(d + "/Pict.dat", 10, {0, 0, 0, 0xF0});
         }},
        {"the end record past the file", "Pict.dat", [&](const std::string& d) { patch(d + "/entry.dat", 32, {0xF0, 0xFF, 0xFF, 0xFF}); }},
        {"offsets backwards at the end", "Pict.dat", [&](const std::string& d) { patch(d + "/entry.dat", 32, {1, 0, 0, 0}); }},
        {"rows past the picture", "Pict.dat", [&](const std::string& d) { patch(d + "/Pict.dat", 22, {0, 0x40}); }},
        {"a huge size in the record", "Pict.dat", [&](const std::string& d) { patch(d + "/entry.dat", 4, {0xFF, 0x7F, 0xFF, 0x7F}); }},
    };
    // Static so that the lambda below can reach it without a capture.
    static std::vector<std::string> traced;
    host::detail::setTraceTap([](const std::string& line) { traced.push_back(line); });
    for (const auto& c : cases) {
        // The bank is written anew for each case because the damage stays in the files. The reopen
        // must then leave no pictures, even though a good bank was there just before.
        openBank({numbered(0, 4, 4), numbered(1, 6, 2)});
        c.damage(bankDir);
        traced.clear();
        EXPECT_EQ(openPictureBank(), 0) << c.name;
        const std::string message = "Picture files are missing or damaged: " + bankDir + "/" + c.named;
        EXPECT_NE(std::find(traced.begin(), traced.end(), "log " + message), traced.end()) << c.name;
        EXPECT_EQ(pictureCount, 0) << c.name;
        loadSprite(0);
        EXPECT_FALSE(spriteLoaded(0)) << c.name;
    }
    host::detail::setTraceTap(nullptr);
}

}  // namespace
