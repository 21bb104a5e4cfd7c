// Puzzle mode played through the real program, headless, on small fixture maps written by the test
// into a program directory of its own (a copy of the game with the built data linked beside it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/scripted_game.h"
#include "support/run_program.h"

namespace fs = std::filesystem;
using namespace scripted;

namespace {

struct MapBubble { int kind, col, row; };

// A 920-byte stage map: layout 0, our fixture pictures, music 0.
void writeMap(const fs::path& path, std::vector<int> allowed, const std::vector<MapBubble>& bubbles) {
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
void writeClearMap(const fs::path& path) { writeMap(path, {1}, {{1, 7, 0}, {1, 8, 0}, {1, 9, 0}}); }

// A chain of two alternating colours from the ceiling to the last row: the first landing loses.
void writeLossMap(const fs::path& path) {
    std::vector<MapBubble> chain;
    for (int r = 0; r <= 10; ++r) chain.push_back({2 + r % 2, 8, r});
    writeMap(path, {2, 3}, chain);
}

// A program directory: a copy of the game (it finds its data beside itself), the built data linked in,
// and a MAP directory of fixtures.
std::string makeProgramDir(const std::vector<int>& clearMaps, const std::vector<int>& lossMaps) {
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

std::vector<Tap> choose(int vk) { return {{2, vk}, {5, VK_SPACE}}; }

}  // namespace

TEST(PuzzleMode, PlaysThroughTheRouteToTheEndingNameEntryAndGameOver) {
    const std::vector<int> maps = {0,  1,  2,  3,  4,  15, 16, 17, 18, 19, 35,  36,  37,  38,  39,
                                   55, 56, 57, 58, 59, 80, 81, 82, 83, 84, 130, 131, 132, 133, 134};
    const std::string program = makeProgramDir(maps, {});
    const std::string home = makeHome(program);
    ScriptedGame game(program, home);

    // Fire on the title; puzzle on the play screen; the route L, R, R, L, L, R; the name "BAD".
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    const int route[6][2] = {{0, VK_LEFT}, {1, VK_RIGHT}, {4, VK_RIGHT}, {8, VK_LEFT}, {12, VK_LEFT}, {17, VK_RIGHT}};
    for (const auto& r : route) {
        ASSERT_TRUE(game.answer({"route " + std::to_string(r[0]), 1, choose(r[1])}, lastMs)) << game.seen();
    }
    const std::vector<Tap> name = {{2, VK_RIGHT},  {4, VK_SPACE},  {6, VK_SPACE},  {8, VK_RIGHT},
                                   {10, VK_RIGHT}, {12, VK_RIGHT}, {14, VK_SPACE}};
    ASSERT_TRUE(game.answer({"name entry", 1, name, 600000}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"top", 2, {}}, lastMs));

    const ProgramRun run = game.run(lastMs + 20000);
    EXPECT_EQ(run.exitCode, 0);
    const auto all = progressOf(run);
    std::vector<std::string> wantStages;
    for (int m : maps) {
        char text[16];
        std::snprintf(text, sizeof text, "stage %03d", m);
        wantStages.push_back(text);
    }
    EXPECT_EQ(textsStartingWith(all, "stage"), wantStages);
    EXPECT_EQ(textsStartingWith(all, "route"),
              (std::vector<std::string>{"route 0", "route 1", "route 4", "route 8", "route 12", "route 17"}));
    EXPECT_EQ(textsStartingWith(all, "ending"), std::vector<std::string>{"ending 27"});
    EXPECT_EQ(textsStartingWith(all, "name entry").size(), 1u);
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);

    // The BEST 5 table of the saved options holds the name, with the round stored as 0 ("ALL").
    std::ifstream f(home + "/windows/zindle2.dat", std::ios::binary);
    char block[212] = {};
    f.read(block, sizeof block);
    bool found = false;
    for (int k = 0; k < 5; ++k) {
        const char* e = block + 72 + 12 * k;
        std::int16_t round = 0;
        std::memcpy(&round, e + 8, 2);
        if (std::string(e + 4, 3) == "BAD" && round == 0) found = true;
    }
    EXPECT_TRUE(found);
}

TEST(PuzzleMode, ALossOffersTheContinueWhichReplaysTheStage) {
    const std::string program = makeProgramDir({}, {0});
    const std::string home = makeHome(program);
    ScriptedGame game(program, home);

    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"route 0", 1, choose(VK_LEFT)}, lastMs)) << game.seen() << "\n" << game.script();
    // Take the first continue; let the second count-down run out.
    ASSERT_TRUE(game.answer({"continue", 1, {{20, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"top", 2, {}}, lastMs));

    const ProgramRun run = game.run(lastMs + 20000);
    EXPECT_EQ(run.exitCode, 0);
    const auto all = progressOf(run);
    EXPECT_EQ(textsStartingWith(all, "stage"), (std::vector<std::string>{"stage 000", "stage 000"}));
    EXPECT_EQ(textsStartingWith(all, "continue").size(), 2u);
    // A score of 0 is below every record of the default table: no name entry, straight to game over.
    EXPECT_TRUE(textsStartingWith(all, "name entry").empty());
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}
