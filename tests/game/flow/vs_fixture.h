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
#include "support/stage_map_file.h"
#include "support/test_dir.h"

namespace vstest {

// A two-field map: layout 2, five colours, four rows of random allowed colours (kind 13).
inline void writeVsMap(const std::filesystem::path& path) {
    std::vector<MapBubble> bubbles;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c <= 7 - r % 2; ++c) bubbles.push_back({13, c, r});
    }
    writeStageMapFile(path, 2, {1, 2, 3, 4, 5}, bubbles);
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
