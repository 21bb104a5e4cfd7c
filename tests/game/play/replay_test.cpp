// A whole puzzle stage played headless from a fixed input script. Each frame's field, shot and score
// are folded into a digest and compared with the stored run, so any change to the rules shows up as
// the first frame that differs. Set ZINDLE_UPDATE_REPLAY=1 to store a new run after a deliberate change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/startup.h"
#include "play/ceiling.h"
#include "play/drawing.h"
#include "play/objects.h"
#include "play/shooter.h"
#include "play/stage_map.h"
#include "play_fixture.h"
#include "support/test_dir.h"

namespace {

constexpr int kFrames = 1500;

const std::filesystem::path kStored = std::filesystem::path(ZINDLE_TESTS_DIR) / "game/play/puzzle_replay.digest";

// The stage: five colours in a loose pyramid, a star, a still bubble and a scripted opening.
std::vector<std::uint8_t> stageBytes() {
    std::vector<std::uint8_t> b(STAGE_MAP_BYTES, 0);
    const auto i16 = [&](std::size_t at, int v) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    i16(0, 0), i16(2, 200), i16(4, 201), i16(6, 4);
    for (int c : {1, 2, 3, 4, 5}) b[8 + 4 * (c - 1)] = 1;
    i16(40, 9), i16(42, 3);    // the third bubble is a star
    i16(44, 13), i16(46, 6);   // the sixth a random allowed colour
    int n = 0;
    for (int row = 0; row < 6; ++row) {
        for (int col = row / 2; col <= 16 - row % 2 - row / 2; ++col) {
            int kind = 1 + (col / 2 + row) % 5;
            if (row == 2 && col == 8) kind = 9;
            if (row == 5 && col == 4) kind = 12;
            if (row == 4 && col == 10) kind = 13;
            i16(80 + 6 * n, kind), i16(82 + 6 * n, col), i16(84 + 6 * n, row);
            ++n;
        }
    }
    return b;
}

// The input of frame f: turns, absolute angles and fires, from a small fixed generator.
std::int16_t inputFor(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    const int r = static_cast<int>((state >> 16) % 100);
    if (r < 40) return 0;
    if (r < 55) return 2;
    if (r < 70) return 3;
    if (r < 74) return 4;
    if (r < 78) return 5;
    if (r < 81) return -4;
    if (r < 84) return -5;
    if (r < 92) return 1;
    return static_cast<std::int16_t>(11 + (state >> 8) % 61);
}

std::uint64_t fold(std::uint64_t h, std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint8_t>(v >> (8 * i));
        h *= 0x100000001b3ull;
    }
    return h;
}

std::uint64_t frameDigest() {
    const PlayerRecord& p = player();
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r) h = fold(h, p.grid[c][r]);
    for (std::int64_t v : {std::int64_t{p.score}, std::int64_t{p.angle}, std::int64_t{p.shotX}, std::int64_t{p.shotY},
                           std::int64_t{p.currentColour}, std::int64_t{p.nextColour}, std::int64_t{p.shotsToDrop},
                           std::int64_t{p.ceilingDrop}, std::int64_t{p.mood}, std::int64_t{p.launcherReady}})
        h = fold(h, v);
    return h;
}

std::vector<std::uint64_t> play() {
    const std::filesystem::path dir = makeTestDir("replay");
    std::filesystem::create_directories(dir / "MAP");
    const auto bytes = stageBytes();
    std::ofstream(dir / "MAP" / "001.map", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string savedDir = programDir;
    programDir = dir.string();

    playtest::resetField(0);
    resetRandom();
    fillRndtable();
    extraShotsStage = 0;
    roundNumber = 1;
    std::vector<std::uint64_t> digests;
    std::uint32_t inputState = 7;
    bool loaded = loadPuzzleStage(1) == 1;
    EXPECT_TRUE(loaded);
    PlayerRecord& p = players[0];
    p.aimGuide = 1;
    p.launcherReady = 1;
    for (int f = 0; f < kFrames && loaded; ++f) {
        ++p.frameCount;
        p.inputCode = inputFor(inputState);
        const int result = updatePuzzleShooter();
        drawPlayerHud();
        updateBubbleObjects();
        digests.push_back(frameDigest());
        if (result != 0) {
            // Cleared or lost: the next stage starts from the same map, as a new round would.
            ++roundNumber;
            loaded = loadPuzzleStage(1) == 1;
            p.aimGuide = 1;
            p.launcherReady = 1;
            digests.push_back(0x5000 + result);
        }
    }
    programDir = savedDir;
    std::filesystem::remove_all(dir);
    return digests;
}

}  // namespace

TEST(PuzzleReplay, MatchesTheStoredRun) {
    const std::vector<std::uint64_t> run = play();
    if (std::getenv("ZINDLE_UPDATE_REPLAY")) {
        std::ofstream out(kStored);
        for (auto d : run) out << std::hex << d << "\n";
        GTEST_SKIP() << "stored a new run in " << kStored;
    }
    std::ifstream in(kStored);
    ASSERT_TRUE(in) << "no stored run at " << kStored;
    std::vector<std::uint64_t> stored;
    std::uint64_t d;
    while (in >> std::hex >> d) stored.push_back(d);
    const std::size_t n = std::min(run.size(), stored.size());
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(run[i], stored[i]) << "first differing frame: entry " << i;
    EXPECT_EQ(run.size(), stored.size());
}

// The run is worth comparing only while it plays a real game: shots land, bubbles pop and fall.
TEST(PuzzleReplay, ScriptPlaysTheStage) {
    const std::vector<std::uint64_t> run = play();
    int roundEnds = 0;
    for (auto d : run) roundEnds += d == 0x5001 || d == 0x5002;
    EXPECT_GT(players[0].score, 20);
    EXPECT_GE(roundEnds, 1);
}
