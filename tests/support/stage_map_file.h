// Writes a 920-byte stage map for tests: a layout, our fixture pictures, music 0, the allowed colours
// and the bubbles as (kind, column, row).
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

struct MapBubble { int kind, col, row; };

inline void writeStageMapFile(const std::filesystem::path& path, int layout, const std::vector<int>& allowed,
                              const std::vector<MapBubble>& bubbles) {
    std::vector<std::uint8_t> b(920, 0);
    auto i16 = [&](std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    i16(0, layout);
    i16(2, 236);
    i16(4, 237);
    for (int c : allowed) b[8 + 4 * (c - 1)] = 1;
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        i16(80 + 6 * i, bubbles[i].kind);
        i16(82 + 6 * i, bubbles[i].col);
        i16(84 + 6 * i, bubbles[i].row);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
