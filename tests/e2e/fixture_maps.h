// Puzzle-mode fixture maps for end-to-end runs: small maps that a test writes into a program
// directory of its own (a copy of the game with the built data linked beside it).
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/scripted_game.h"
#include "support/run_program.h"
#include "support/stage_map_file.h"

namespace scripted {

namespace fs = std::filesystem;

// A stage map of layout 0.
inline void writeMap(const fs::path& path, std::vector<int> allowed, const std::vector<MapBubble>& bubbles) {
    writeStageMapFile(path, 0, allowed, bubbles);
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

// The stages of the route L, R, R, L, L, R through the nodes 1, 4, 8, 12, 17 and 27.
inline const std::vector<int> kRouteMaps = {0,  1,  2,  3,  4,  15, 16, 17, 18, 19, 35,  36,  37,  38,  39,
                                            55, 56, 57, 58, 59, 80, 81, 82, 83, 84, 130, 131, 132, 133, 134};

inline std::vector<Tap> choose(int vk) { return {{2, vk}, {5, VK_SPACE}}; }

// Fire on the title, puzzle on the play screen, then the six choices of that route; false (with
// what the run showed) when a screen never came.
inline ::testing::AssertionResult answerRouteToNode27(ScriptedGame& game, std::int64_t& lastMs) {
    if (!game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs)) return ::testing::AssertionFailure() << game.seen();
    if (!game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) return ::testing::AssertionFailure() << game.seen();
    const int route[6][2] = {{0, VK_LEFT}, {1, VK_RIGHT}, {4, VK_RIGHT}, {8, VK_LEFT}, {12, VK_LEFT}, {17, VK_RIGHT}};
    for (const auto& r : route) {
        if (!game.answer({"route " + std::to_string(r[0]), 1, choose(r[1])}, lastMs))
            return ::testing::AssertionFailure() << game.seen();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace scripted
