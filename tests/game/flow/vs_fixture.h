// Two-field fixture maps in a program directory of their own, for the VS modes' tests.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/startup.h"
#include "support/test_dir.h"

namespace vstest {

// A two-field map: layout 2, five colours, four rows of random allowed colours (kind 13).
inline void writeVsMap(const std::filesystem::path& path) {
    std::vector<std::uint8_t> b(920, 0);
    auto i16 = [&](std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    i16(0, 2);
    i16(2, 236);
    i16(4, 237);
    for (int c = 1; c <= 5; ++c) b[8 + 4 * (c - 1)] = 1;
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c <= 7 - r % 2; ++c, ++n) {
            i16(80 + 6 * n, 13);
            i16(82 + 6 * n, c);
            i16(84 + 6 * n, r);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Makes `programDir` a fresh directory holding the given maps of "VS" and "COM" while it lives.
struct ProgramDirWithMaps {
    std::filesystem::path dir;
    std::string saved;
    ProgramDirWithMaps(const std::vector<int>& vsMaps, const std::vector<int>& comMaps, const std::string& tag) {
        dir = makeTestDir(tag);
        std::filesystem::create_directories(dir / "VS");
        std::filesystem::create_directories(dir / "COM");
        char name[16];
        for (int m : vsMaps) {
            std::snprintf(name, sizeof name, "%03d.map", m);
            writeVsMap(dir / "VS" / name);
        }
        for (int m : comMaps) {
            std::snprintf(name, sizeof name, "%03d.map", m);
            writeVsMap(dir / "COM" / name);
        }
        saved = programDir;
        programDir = dir.string();
    }
    ~ProgramDirWithMaps() {
        programDir = saved;
        std::filesystem::remove_all(dir);
    }
};

}  // namespace vstest
