// A small picture bank written for a test, opened as the game's own, with the display set up headless.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/gdi.h"
#include "platform/display.h"
#include "platform/pictures.h"
#include "platform/startup.h"
#include "settings.h"
#include "backend.h"
#include "../headless/headless_backend.h"
#include "support/test_dir.h"
#include <stdlib.h>

// pixel(x, y) gives an RGB565 value with row 0 at the top; it must not be empty, because testBmp
// calls it for each pixel.
struct TestPicture {
    int width = 8;
    int height = 8;
    bool keyed = false;
    std::function<std::uint16_t(int x, int y)> pixel = [](int, int) { return std::uint16_t{0}; };
};

// Written into each entry record, keyed or not. In RGB565 it is 0xF81F, the value a pixel function
// returns for a spot that is to be left out.
inline constexpr host::ColorRef kTestKey = host::rgb(255, 0, 255);

// Low byte first, whatever the machine's own order: 0x1234 in 2 bytes gives 34 12. Bits above the
// given byte count are dropped.
inline void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A bottom-up 24-bit BMP file of the picture.
inline std::vector<std::uint8_t> testBmp(const TestPicture& p) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 2 needs 6 bytes of colour, and (48
    // + 31) / 32 * 4 makes that 8.
    const std::uint32_t row = ((p.width * 24 + 31) / 32) * 4;
    std::vector<std::uint8_t> out{'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header, so it is also the offset of the
    // pixels.
    putLe(out, 54 + row * p.height, 4);
    putLe(out, 0, 4);
    putLe(out, 54, 4);
    putLe(out, 40, 4);
    putLe(out, p.width, 4);
    putLe(out, p.height, 4);
    putLe(out, 1, 2);
    putLe(out, 24, 2);
    for (int i = 0; i < 6; ++i) putLe(out, 0, 4);
    for (int y = p.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < p.width; ++x) {
            const host::ColorRef c = host::rgb565ToColorRef(p.pixel(x, y));
            // A ColorRef keeps red in its low byte, while BMP stores blue, green, red.
            out.push_back((c >> 16) & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back(c & 0xFF);
        }
        while (out.size() - start < row) out.push_back(0);
    }
    return out;
}

// Writes entry.dat and Pict.dat for the pictures into dir.
inline void writeTestBank(const std::string& dir, const std::vector<TestPicture>& pictures) {
    std::vector<std::uint8_t> entries, data;
    for (const auto& p : pictures) {
        putLe(entries, static_cast<std::uint32_t>(data.size()), 4);
        putLe(entries, p.width, 2);
        putLe(entries, p.height, 2);
        putLe(entries, p.keyed ? 1 : 0, 4);
        putLe(entries, kTestKey, 4);
        const auto bmp = testBmp(p);
        data.insert(data.end(), bmp.begin(), bmp.end());
    }
    // A closing record holds the end offset, so the last picture's length is also the difference
    // of two neighbouring offsets.
    putLe(entries, static_cast<std::uint32_t>(data.size()), 4);
    putLe(entries, 0, 4);
    putLe(entries, 0, 4);
    putLe(entries, 0, 4);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write("entry.dat", entries);
    write("Pict.dat", data);
}

// Sets up a fresh headless display (faults from `faults`) and, when given, a bank of test pictures.
class DisplayFixture : public ::testing::Test {
protected:
    void startDisplay(const char* faults = "") {
        // The fault has to be in the environment before the settings are reloaded, and both come
        // before the backend is reset and DirectDraw starts.
        setenv("ZINDLE_FAULT", faults, 1);
        host::detail::reloadSettings();
        host::detail::resetBackend();
        dynamic_cast<host::detail::HeadlessBackend&>(host::detail::backend()).keepFrames();
        ASSERT_EQ(initDirectDraw(0), 1);
    }
    void openBank(const std::vector<TestPicture>& pictures) {
        bankDir = makeTestDir("bank");
        writeTestBank(bankDir, pictures);
        programDir = bankDir;
        ASSERT_EQ(openPictureBank(), 1);
    }
    // Also runs after tests that opened no bank or released the display themselves, so both calls
    // must stand that. Clearing the fault before the reload keeps it out of the next test.
    void TearDown() override {
        closePictureBank();
        releaseDirectDraw();
        pictureBatchBytes = PICTURE_BATCH_BYTES;
        unsetenv("ZINDLE_FAULT");
        host::detail::reloadSettings();
        host::detail::resetBackend();
    }
    // A work-surface pixel.
    static std::uint16_t work(int x, int y) { return workSurface->pixels()[y * 320 + x]; }
    static void fillWork(std::uint16_t value) {
        host::BltFx fx;
        fx.fillColour = value;
        workSurface->blt(nullptr, nullptr, nullptr, host::BltFlags::DDBLT_COLORFILL, &fx);
    }

    std::string bankDir;
};
