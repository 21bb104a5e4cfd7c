// Reads the PNG captures the headless backend leaves behind, as 8-bit RGB.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top down
    // 0xRRGGBB, or 0xFFFFFFFF outside the picture.
    std::uint32_t at(int x, int y) const;
    // The picture's colour as the game's 5-6-5 pixel that shows it.
    std::uint16_t rgb565At(int x, int y) const;
};

bool readPng(const std::string& path, RgbImage& out);
