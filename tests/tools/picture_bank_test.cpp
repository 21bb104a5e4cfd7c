/*
 * Checks the generated picture files from both ends. The fixture tests load a bank through the
 * game's own display code, draw glyphs or read the loaded sprites, and look at the resulting
 * 16-bit pixels. The key test starts no display: it reads entry.dat and Pict.dat as raw bytes and
 * walks each keyed bitmap itself. The tests take the bank in the build's bin directory, except the
 * last, which has assetgen write a test bank to a directory of its own before opening it.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/platform/bank_fixture.h"
#include "platform/text.h"
#include "support/test_dir.h"

extern char** environ;

namespace {

// The build's own directories, found from this test program's place (build/tests).
std::string buildDir() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string(); }

// Runs assetgen, waits for it and returns its exit code, or -1 when it could not be started or was
// ended by a signal. The argv pointers point into the strings of `all`, so that vector must be
// complete before they are taken and must outlive the spawn.
int runAssetgen(const std::vector<std::string>& args) {
    std::vector<std::string> all{buildDir() + "/toolbin/assetgen"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SetUp only starts the display; each test then calls open() itself, because the directory
// differs. programDir is set before the bank is opened, and every slot is loaded at once, so a
// picture that fails to load is reported by its number before a test draws it.
class GeneratedBank : public DisplayFixture {
protected:
    void SetUp() override { startDisplay(); }
    void open(const std::string& dir) {
        programDir = dir;
        ASSERT_EQ(openPictureBank(), 1);
        ASSERT_EQ(pictureCount, MAX_PICTURES);
        loadSprites(0, kPictureSlots - 1);
        for (int n = 0; n < kPictureSlots; ++n) ASSERT_TRUE(spriteLoaded(n)) << n;
    }
};

TEST_F(GeneratedBank, HoldsEveryPictureWithTheFontsAtTheirSizes) {
    open(buildDir() + "/bin");
    struct Case { int first, last, width, height; bool keyed; };
    const Case cases[] = {{6, 6, 128, 48, true},     {12, 12, 320, 240, false}, {81, 123, 16, 28, true},
                          {124, 166, 8, 16, true},   {177, 235, 8, 9, true},    {167, 176, 32, 40, true}};
    for (const auto& c : cases) {
        for (int n = c.first; n <= c.last; ++n) {
            EXPECT_EQ(spriteRect(n), (host::Rect{0, 0, c.width, c.height})) << n;
            EXPECT_EQ(sprites[n].keyed != 0, c.keyed) << n;
        }
    }
    // A glyph shows something; the small font's picture for the space is all transparent.
    fillWork(0);
    drawText16(0, 0, "A");
    // Drawn at row 40, below the 28 rows of the "A" cell, so that no pixel of the letter can be
    // counted as part of the space.
    drawSprite(177, 0, 40);  // the small font's space
    int lit16 = 0, litSmall = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) lit16 += work(x, y) != 0;
    }
    for (int y = 40; y < 49; ++y) {
        for (int x = 0; x < 8; ++x) litSmall += work(x, y) != 0;
    }
    EXPECT_GT(lit16, 40);
    EXPECT_EQ(litSmall, 0);
}

// The name entry's places fit the fonts: a rank digit (16-pixel font at y) and its suffix (8-pixel
// font at y + 16) stand on one base line, and the letter cursor at y + 28 lies under the letter.
TEST_F(GeneratedBank, TheFontsShareTheNameEntrysBaseLine) {
    open(buildDir() + "/bin");
    // Rows are scanned downwards, so the last hit is the lowest lit row; x1 is exclusive, and -1
    // means that nothing in the columns is lit.
    const auto lowestLitRow = [&](int x0, int x1) {
        int lowest = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = x0; x < x1; ++x)
                if (work(x, y) != 0) lowest = y;
        return lowest;
    };
    for (const char* digit : {"1", "2", "3", "4", "5"}) {
        fillWork(0);
        drawText16(32, 0, digit);
        drawText8(48, 16, "ND");
        drawText16(72, 0, "12");
        drawText8(104, 16, "R");
        const int digitBase = lowestLitRow(32, 48);
        EXPECT_EQ(lowestLitRow(48, 64), digitBase) << digit;
        EXPECT_EQ(lowestLitRow(104, 112), digitBase) << digit;
        EXPECT_LT(digitBase, 28) << digit;
    }
}

// Every character of the three fonts is a glyph of its own: drawn, and unlike every other.
TEST_F(GeneratedBank, EveryFontCharacterHasAGlyphOfItsOwn) {
    open(buildDir() + "/bin");
    struct Font { int first, last, width, height; };
    for (const Font& f : {Font{81, 123, 16, 28}, Font{124, 166, 8, 16}, Font{178, 235, 8, 9}}) {
        // A new set for each font: glyphs are compared only with others of the same font.
        std::set<std::vector<std::uint16_t>> seen;
        for (int n = f.first; n <= f.last; ++n) {
            if (n == 139) continue;  // the pop after-image shares the 8-pixel '?'
            if (n == 203 || n == 204) continue;  // the small font's ':' and ';' show '.' and '!', as the texts mean
            fillWork(0);
            drawSprite(n, 0, 0);
            std::vector<std::uint16_t> cell;
            int lit = 0;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    cell.push_back(work(x, y));
                    lit += work(x, y) != 0;
                }
            EXPECT_GT(lit, 4) << n;
            EXPECT_TRUE(seen.insert(cell).second) << n << " looks like another glyph";
        }
    }
}

// No opaque pixel of a keyed picture may turn into the key on a 5-6-5 display.
TEST(GeneratedBankFile, KeyedPicturesStayOffTheKey) {
    // A file that cannot be opened gives an empty vector, which for entry.dat fails the size check
    // below.
    const auto read = [](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::vector<std::uint8_t> bytes;
        std::uint8_t chunk[65536];
        for (std::size_t n; f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
        if (f) std::fclose(f);
        return bytes;
    };
    const auto entries = read(buildDir() + "/bin/entry.dat");
    const auto data = read(buildDir() + "/bin/Pict.dat");
    ASSERT_EQ(entries.size(), 16u * MAX_PICTURES);
    // Little-endian: the bytes 36 04 00 00 give 0x436, or 1078.
    const auto u32 = [](const std::uint8_t* p) { return std::uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; };
    const std::uint16_t key = host::colorRefToRgb565(host::rgb(255, 0, 255));
    int keyedPictures = 0;
    for (int n = 0; n < kPictureSlots; ++n) {
        // An entry is 16 bytes; used here are the bitmap's offset in Pict.dat at 0, the keyed flag
        // at 8 and the key colour at 12.
        const std::uint8_t* e = &entries[16 * n];
        if (!u32(e + 8)) continue;
        ++keyedPictures;
        ASSERT_EQ(u32(e + 12), host::rgb(255, 0, 255)) << n;
        const std::uint8_t* bmp = &data[u32(e)];
        // Skips the 14-byte BMP file header. The field at 10 counts from the start of that header,
        // hence the 14 taken off: with pixels at 1078, 1064 bytes of info header and palette
        // remain.
        host::DibInfo info;
        ASSERT_TRUE(host::parseDibInfo(bmp + 14, u32(bmp + 10) - 14, info)) << n;
        const std::uint8_t* bits = bmp + u32(bmp + 10);
        // A BMP's height is negative when its rows run from the top; the row order does not matter
        // here, as every row is visited.
        for (int y = 0; y < std::abs(info.height); ++y) {
            for (int x = 0; x < info.width; ++x) {
                // One byte per pixel is a palette index; otherwise three bytes hold blue, green
                // and red, in that order.
                const std::uint8_t* q = bits + y * info.rowBytes() + (info.bitCount == 8 ? x : 3 * x);
                const host::ColorRef c = info.bitCount == 8 ? info.palette[*q] : host::rgb(q[2], q[1], q[0]);
                if (host::colorRefToRgb565(c) == key) {
                    ASSERT_EQ(c, host::rgb(255, 0, 255)) << n << " at " << x << "," << y;
                }
            }
        }
    }
    // Without this, a bank with no keyed entries would pass, since the loop would skip them all.
    EXPECT_GT(keyedPictures, 2000);
}

// In the test bank the colour tells the number: picture 280 (0x118) must hold 0x2118 in its first
// and last pixel, so a picture loaded into the wrong slot shows up.
TEST_F(GeneratedBank, TestBankColoursNameThePictures) {
    const std::string dir = makeTestDir("testbank");
    ASSERT_EQ(runAssetgen({"--out", dir, "--test-bank", "--only", "pictures"}), 0);
    open(dir);
    for (int n = 0; n < kPictureSlots; ++n) {
        const host::Surface& s = *sprites[n].surface;
        ASSERT_EQ(s.pixels()[0], 0x2000 + n) << n;
        ASSERT_EQ(s.pixels()[s.width() * s.height() - 1], 0x2000 + n) << n;
    }
}

}  // namespace
