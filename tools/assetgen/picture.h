// One picture of the bank as assetgen draws it, and the providers that draw them by number.
#pragma once
#include <cstdint>
#include <vector>

inline constexpr int kPictureCount = 2429;  // pictures 0..2428; the index holds one more end record

// The transparent colour of every keyed picture (magenta, RGB565 0xF81F).
inline constexpr std::uint32_t kColourKeyRgb = 0xFF00FF;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
    bool keyed = false;                 // transparent pixels hold kColourKeyRgb
};

// Draws picture `number` into `out` and returns true, or returns false when it does not know it.
using PictureProvider = bool (*)(int number, Picture& out);

struct PictureProviderEntry {
    const char* name;
    int priority;  // higher priorities are asked first
    PictureProvider draw;
};

std::vector<PictureProviderEntry>& pictureProviders();

struct RegisterPictureProvider {
    RegisterPictureProvider(const char* name, int priority, PictureProvider draw) {
        pictureProviders().push_back({name, priority, draw});
    }
};

// The test bank: every picture is one flat colour whose 5-6-5 value is kTestBankBase565 + its number.
inline constexpr std::uint16_t kTestBankBase565 = 0x2000;
std::uint32_t testBankColour(int number);
