// Program directories for end-to-end runs on fixture maps: a copy of the game (it finds its data
// beside itself), the built data linked in, and a MAP directory of small maps written by the test.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace fixture {

namespace fs = std::filesystem;

struct MapBubble { int kind, col, row; };

// A 920-byte stage map: layout 0, our fixture pictures, music 0.
inline void writeMap(const fs::path& path, std::vector<int> allowed, const std::vector<MapBubble>& bubbles) {
    std::vector<std::uint8_t> b(920, 0);
    auto i16 = [&](std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    i16(0, 0);
    i16(2, 236);
    i16(4, 237);
    i16(6, 0);
    for (int c : allowed) b[8 + 4 * (c - 1)] = 1;
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        i16(80 + 6 * i, bubbles[i].kind);
        i16(82 + 6 * i, bubbles[i].col);
        i16(84 + 6 * i, bubbles[i].row);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Three bubbles of one colour under the ceiling, right above the launcher: the automatic shot pops
// them and clears the field.
inline void writeClearMap(const fs::path& path) { writeMap(path, {1}, {{1, 7, 0}, {1, 8, 0}, {1, 9, 0}}); }

// A chain of two alternating colours from the ceiling to the last row: the first landing loses.
inline void writeLossMap(const fs::path& path) {
    std::vector<MapBubble> chain;
    for (int r = 0; r <= 10; ++r) chain.push_back({2 + r % 2, 8, r});
    writeMap(path, {2, 3}, chain);
}

// A program directory: a copy of the game (it finds its data beside itself), the built data linked in,
// and a MAP directory of fixtures.
inline std::string makeProgramDir(const std::vector<int>& clearMaps, const std::vector<int>& lossMaps) {
    const fs::path dir = makeTempDir();
    const fs::path bin = binDir();
    for (const auto& e : fs::directory_iterator(bin)) {
        const std::string name = e.path().filename().string();
        if (name == "zindra" || name == "MAP") continue;
        fs::create_symlink(e.path(), dir / name);
    }
    fs::copy_file(bin / "zindra", dir / "zindra");
    fs::create_directory(dir / "MAP");
    char name[16];
    for (int m : clearMaps) {
        std::snprintf(name, sizeof name, "%03d.map", m);
        writeClearMap(dir / "MAP" / name);
    }
    for (int m : lossMaps) {
        std::snprintf(name, sizeof name, "%03d.map", m);
        writeLossMap(dir / "MAP" / name);
    }
    return (dir / "zindra").string();
}

}  // namespace fixture
