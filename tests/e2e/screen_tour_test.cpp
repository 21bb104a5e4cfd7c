// A tour of the game's screens: headless runs drive the real game through the attract pages, the
// select screens, puzzle play with its route, tally, every ending, staff roll, score and name
// entry, the good screen of the short course, a lost stage with its continue and game over, the
// VS CPU entrance, cut-scene, lost and won stages and name entry, and a two-player match with its
// result and the pause. One capture per screen goes into build/tour/, laid out on
// build/tour/contact-sheet.png for looking the art over; the test holds that every screen was
// reached and shows a picture. The other five endings join the tour with ZINDLE_TOUR=all:
//     ZINDLE_TOUR=all ctest -R ScreenTour -j4
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/fixture_maps.h"
#include "e2e/scripted_game.h"
#include "support/run_program.h"

using namespace scripted;

namespace {

// One capture: `offset` frames after the `occurrence`-th progress text named `text` (negative
// offsets look back from it).
struct Shot {
    std::string label;
    std::string text;
    int occurrence;
    int offset;
};

std::string tourDir() { return std::string(ZINDLE_BIN_DIR) + "/../tour"; }

// A copy of a home, so that every run starts from the same options (a name entry stores a record).
std::string copyOf(const std::string& home) {
    const std::string copy = makeTempDir();
    fs::copy(home, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return copy;
}

// Runs the script once for its progress texts, then again capturing the frames of the shots, and
// files each capture in the tour folder under its label. Both runs start from the home as given.
void captureShots(const std::string& program, const std::string& home, const std::string& script,
                  std::int64_t runMs, const std::vector<Shot>& shots) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", script);
    std::map<std::string, std::string> env = {
        {"ZINDLE_HOME", copyOf(home)}, {"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", std::to_string(runMs)}};
    const auto progress = progressOf(runProgramAt(program, env, {}, 300));
    std::vector<int> frames;
    std::string list;
    for (const Shot& s : shots) {
        int seen = 0, frame = -1;
        for (const Progress& p : progress) {
            if (named(p.text, s.text) && ++seen == s.occurrence) {
                frame = p.lastFrame + s.offset;
                break;
            }
        }
        ASSERT_GT(frame, 0) << s.label << ": no \"" << s.text << "\" #" << s.occurrence;
        frames.push_back(frame);
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    }
    const std::string shotsDir = makeTempDir();
    auto withCapture = env;
    withCapture["ZINDLE_HOME"] = copyOf(home);
    withCapture["ZINDLE_CAPTURE"] = shotsDir + ":" + list;
    runProgramAt(program, withCapture, {}, 300);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frames[i]);
        const fs::path from = shotsDir + name;
        ASSERT_TRUE(fs::exists(from)) << shots[i].label << " at frame " << frames[i];
        EXPECT_GT(fs::file_size(from), 1500u) << shots[i].label << ": a blank screen";
        const std::string to = tourDir() + "/" + shots[i].label + ".png";
        fs::copy_file(from, to + ".tmp", fs::copy_options::overwrite_existing);
        fs::rename(to + ".tmp", to);
    }
}

class ScreenTour : public ::testing::Test {
protected:
    // Each test files its own captures (the runner may start every test in a process of its own,
    // several at once), and the sheet is laid out again from all of them after each.
    static void SetUpTestSuite() { fs::create_directories(tourDir()); }
    static void TearDownTestSuite() {
        runProgramAt(std::string(ZINDLE_BIN_DIR) + "/../toolbin/assetgen", {}, {"--frame-sheet", tourDir()});
    }
};

const std::string kGame = binDir() + "/zindra";

}  // namespace

TEST_F(ScreenTour, AttractPages) {
    const std::string home = makeHome(kGame);
    captureShots(kGame, home, "# no input: the attract cycle\n", 200000,
                 {{"01-title", "title", 1, 90},
                  {"01-title-scene", "title", 1, 30},
                  {"01-title-emblems", "title", 1, 60},
                  {"02-logo", "title out", 1, 40},
                  {"03-puzzle-demo", "puzzle demo", 1, 120},
                  {"04-how-to-play", "how to play", 1, 150},
                  {"05-best5-puzzle", "how to play out", 1, -290},
                  {"06-best5-vs-cpu", "how to play out", 1, -95},
                  {"07-vs-cpu-demo", "vs cpu demo", 1, 150},
                  {"08-opening", "opening", 1, 100}});
}

TEST_F(ScreenTour, PuzzleRouteEndingAndNameEntry) {
    const std::string program = makeProgramDir(kRouteMaps, {});
    const std::string home = makeHome(program);
    ScriptedGame game(program, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(answerRouteToNode27(game, lastMs));
    // Two letters, then the name entry waits on the third.
    ASSERT_TRUE(game.answer({"name entry", 1, {{2, VK_RIGHT}, {4, VK_SPACE}, {6, VK_SPACE}, {8, VK_RIGHT}}, 600000},
                            lastMs))
        << game.seen();
    captureShots(program, home, game.script(), lastMs + 5000,
                 {{"10-select-play", "select play", 1, 1},
                  {"11-route-map", "route 0", 1, 1},
                  {"12-stage-start", "stage 000", 1, 12},
                  {"12-stage-ready", "stage 000", 1, 24},
                  {"13-tally", "stage 001", 1, -20},
                  {"14-ending", "ending", 1, 2},
                  {"15-staff-roll", "ending", 1, 400},
                  {"15-score", "name entry", 1, -1},
                  {"15-closing", "name entry", 1, 0},
                  {"16-name-entry", "name entry", 1, 12}});
}

TEST_F(ScreenTour, LostStageContinueAndGameOver) {
    const std::string program = makeProgramDir({}, {0});
    const std::string home = makeHome(program);
    ScriptedGame game(program, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"route 0", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"game over", 1, {}}, lastMs)) << game.seen();
    captureShots(program, home, game.script(), lastMs + 5000,
                 {{"20-continue", "continue", 1, 40}, {"21-game-over", "game over", 1, 30}});
}

TEST_F(ScreenTour, VsCpuEntranceCutSceneAndResult) {
    const std::string home = makeHome(kGame);
    ScriptedGame game(kGame, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"continue", 1, {}}, lastMs)) << game.seen();
    captureShots(kGame, home, game.script(), lastMs + 5000,
                 {{"30-select-course", "select course", 1, 1},
                  {"31-entrance", "entrance 1", 1, 30},
                  {"32-cut-scene", "vs cpu stage 1", 1, 40},
                  {"32-cut-scene-later", "vs cpu stage 1", 1, 120},
                  {"33-vs-cpu-stage", "vs cpu map 001", 1, 40},
                  {"34-vs-cpu-result", "continue", 1, -4},
                  {"35-vs-cpu-continue", "continue", 1, 30}});
}

TEST_F(ScreenTour, TwoPlayerMatchAndPause) {
    const std::string home = makeHome(kGame);
    ScriptedGame game(kGame, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, {{2, VK_RIGHT}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    // Escape in the second round pauses the game for the rest of the run.
    ASSERT_TRUE(game.answer({"vs round 2", 1, {{40, 27}}}, lastMs)) << game.seen();
    captureShots(kGame, home, game.script(), lastMs + 5000,
                 {{"40-vs-round", "vs round 1", 1, 40},
                  {"41-vs-result", "vs round 2", 1, -4},
                  {"42-pause", "vs round 2", 1, 41}});
}

TEST_F(ScreenTour, ShortPuzzleCourseGoodScreen) {
    std::vector<int> maps;
    for (int m = 0; m < 413; ++m) maps.push_back(m);
    const std::string program = makeProgramDir(maps, {});
    // The "Zindle 2X" rules (Game Mode 2), where puzzle mode has a short course.
    const std::string home = makeHome(program, 2);
    ScriptedGame game(program, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{2, 38}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"good", 1, {}}, lastMs)) << game.seen();
    captureShots(program, home, game.script(), lastMs + 5000, {{"17-good", "good", 1, 1}});
}

// The other endings: each route ends at a node of the top row, whose ending picture is its own.
struct EndingRoute {
    int node;
    int choices[6][2];  // the route node of each choice and the key that takes it
};

void PrintTo(const EndingRoute& e, std::ostream* os) { *os << "the route to node " << e.node; }

class ScreenTourEnding : public ScreenTour, public ::testing::WithParamInterface<EndingRoute> {};

TEST_P(ScreenTourEnding, EndingPicture) {
    // Five more whole games: the full tour asks for them, the everyday run keeps to node 27's.
    const char* tour = std::getenv("ZINDLE_TOUR");
    if (!tour || std::string(tour) != "all") GTEST_SKIP() << "ZINDLE_TOUR=all tours every ending";
    const EndingRoute& e = GetParam();
    std::vector<int> maps;
    for (int m = 0; m < 413; ++m) maps.push_back(m);
    const std::string program = makeProgramDir(maps, {});
    const std::string home = makeHome(program);
    ScriptedGame game(program, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, choose(VK_LEFT)}, lastMs)) << game.seen();
    for (const auto& c : e.choices) {
        ASSERT_TRUE(game.answer({"route " + std::to_string(c[0]), 1, choose(c[1])}, lastMs)) << game.seen();
    }
    ASSERT_TRUE(game.answer({"ending " + std::to_string(e.node), 1, {}, 600000}, lastMs)) << game.seen();
    const std::string label = "14-ending-" + std::to_string(e.node);
    std::vector<Shot> shots = {{label, "ending", 1, 2}};
    // The medal slides aside for its ribbon, the free ending changes its picture.
    if (e.node == 22) shots.push_back({label + "-later", "ending", 1, 4});
    if (e.node == 26) shots.push_back({label + "-later", "ending", 1, 44});
    captureShots(program, home, game.script(), lastMs + 30000, shots);
}

constexpr int L = VK_LEFT, R = VK_RIGHT;
INSTANTIATE_TEST_SUITE_P(
    Routes, ScreenTourEnding,
    ::testing::Values(EndingRoute{21, {{0, L}, {1, L}, {3, L}, {6, L}, {10, L}, {15, L}}},
                      EndingRoute{22, {{0, L}, {1, L}, {3, L}, {6, L}, {10, L}, {15, R}}},
                      EndingRoute{23, {{0, L}, {1, L}, {3, L}, {6, L}, {10, R}, {16, R}}},
                      EndingRoute{24, {{0, R}, {2, R}, {5, R}, {9, R}, {14, L}, {19, L}}},
                      EndingRoute{26, {{0, R}, {2, R}, {5, R}, {9, R}, {14, R}, {20, R}}}),
    [](const ::testing::TestParamInfo<EndingRoute>& info) { return "Node" + std::to_string(info.param.node); });

namespace {

// A program directory whose VS CPU maps `numbers` are a chain of two colours from the ceiling to
// the last row in both fields: the first bubble that lands loses, so the player who waits wins the
// first stages (the computer of the third stage waits longer).
std::string vsCpuWinProgram(const std::vector<int>& numbers) {
    const std::string program = makeProgramDir({}, {});
    const fs::path dir = fs::path(program).parent_path();
    const fs::path com = dir / "COM";
    fs::remove(com);
    fs::create_directory(com);
    for (const auto& e : fs::directory_iterator(fs::path(binDir()) / "COM"))
        fs::create_symlink(e.path(), com / e.path().filename());
    std::vector<MapBubble> chain;
    for (int r = 0; r <= 10; ++r) chain.push_back({2 + r % 2, 3, r});
    for (int n : numbers) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.map", n);
        fs::remove(com / name);
        writeMap(com / name, {2, 3}, chain);
        // The two-field layout.
        std::fstream f(com / name, std::ios::in | std::ios::out | std::ios::binary);
        const char layout[2] = {2, 0};
        f.write(layout, 2);
    }
    return program;
}

}  // namespace

TEST_F(ScreenTour, VsCpuStageWonAndNameEntry) {
    const std::string program = vsCpuWinProgram({13, 14, 15});
    const std::string home = makeHome(program);
    ScriptedGame game(program, copyOf(home));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs));
    ASSERT_TRUE(game.answer({"select play", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{2, 38}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"name entry", 1, {{2, VK_SPACE}}}, lastMs)) << game.seen();
    captureShots(program, home, game.script(), lastMs + 5000,
                 {{"36-vs-cpu-won", "vs cpu stage 2", 1, -4},

                  {"38-vs-cpu-name-entry", "name entry", 1, 8}});
}
