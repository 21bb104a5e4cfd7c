/*
 * Checks the VS rules against tables of cases, then plays one scripted round twice to show that
 * two machines stay in step. playRound sets up the global state as one machine has it, feeds both
 * sides their keys and keeps a digest of each field per frame. The runs differ in which record the
 * host occupies and how far the local random generator has advanced, so a result that depends on
 * either makes the digests differ.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flow/vs_cpu_mode.h"
#include "flow/vs_mode.h"
#include "flow/vs_round.h"
#include "platform/clock.h"
#include "platform/game_state.h"
#include "platform/startup.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/stage_map.h"
#include "vs_fixture.h"

TEST(VsMode, HandicapScalesWhatTheReceiverGets) {
    struct Case { int arrived, handicap, garbage; };
    // Handicap 3 passes the count through. The cases for 1, 2, 4 and 5 fit factors of 1/3, 1/2,
    // 4/3 and 3/2 with the fraction dropped: 2 arriving at handicap 4 is 8/3, so 2.
    const Case cases[] = {
        {1, 3, 1}, {2, 3, 2}, {7, 3, 7}, {1, 1, 0}, {2, 1, 0}, {3, 1, 1}, {4, 1, 1},
        {1, 2, 0}, {2, 2, 1}, {1, 4, 1}, {2, 4, 2}, {3, 4, 4}, {1, 5, 1}, {2, 5, 3}, {0, 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaledGarbage(static_cast<std::int16_t>(c.arrived), static_cast<std::int16_t>(c.handicap)), c.garbage)
            << c.arrived << " arrived at handicap " << c.handicap;
    }
}

TEST(VsMode, MapCycling) {
    struct Case { int course, gameMode, round, map; };
    // On course 3 the map wraps with the round. Rules 1 cycle through 1 to 16, so round 40 gives
    // 39 % 16 + 1 = 8; rules 2 cycle through 101 to 132, so round 70 gives 69 % 32 + 101 = 106.
    const Case cases[] = {
        {1, 2, 1, 0},   {2, 1, 9, 0},    {3, 1, 1, 1},    {3, 1, 16, 16},  {3, 1, 17, 1},
        {3, 1, 40, 8},  {3, 2, 1, 101},  {3, 2, 32, 132}, {3, 2, 33, 101}, {3, 2, 70, 106},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vsMapNumber(static_cast<std::int16_t>(c.course), static_cast<std::int16_t>(c.gameMode),
                              static_cast<std::int16_t>(c.round)),
                  c.map)
            << "course " << c.course << " rules " << c.gameMode << " round " << c.round;
    }
}

TEST(VsCpuMode, LevelAndMapByCourse) {
    struct Case { int course, gameMode, stage, level, map; };
    // The level is the stage plus 0, 2 or 4 for courses 1, 2 and 3. Course 1 adds 12 to the stage
    // for its map, and course 3 adds 100 under rules 2.
    const Case cases[] = {
        {1, 2, 1, 1, 13}, {1, 2, 3, 3, 15},  {1, 1, 2, 2, 14},  {2, 2, 1, 3, 1},    {2, 2, 12, 14, 12},
        {3, 1, 1, 5, 1},  {3, 1, 12, 16, 12}, {3, 2, 1, 5, 101}, {3, 2, 12, 16, 112},
    };
    for (const auto& c : cases) {
        const auto course = static_cast<std::int16_t>(c.course), stage = static_cast<std::int16_t>(c.stage);
        EXPECT_EQ(vsCpuLevel(course, stage), c.level) << "course " << c.course << " stage " << c.stage;
        EXPECT_EQ(vsCpuMapNumber(course, static_cast<std::int16_t>(c.gameMode), stage), c.map)
            << "course " << c.course << " stage " << c.stage;
    }
}

TEST(VsCpuMode, EntranceWalkPictures) {
    struct Case { int kind, step, picture; };
    const Case cases[] = {{0, 0, 864}, {0, 2, 865}, {0, 6, 865}, {0, 8, 864}, {1, 6, 860}, {1, 8, 859},
                          {1, 12, 857}, {2, 4, 851}, {3, 5, 869}, {3, 7, 868}};
    for (const auto& c : cases) EXPECT_EQ(entrancePicture(c.kind, c.step), c.picture) << c.kind << "/" << c.step;
}

namespace {

std::uint64_t fieldDigest(const PlayerRecord& p) {
    std::uint64_t h = 1469598103934665603ull;
    // Values are widened to 64 bits and mixed byte by byte, so the digest depends on their order
    // but not on a field's width.
    auto mix = [&](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    };
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r) mix(p.grid[c][r]);
    for (const auto& g : p.garbageSlots) {
        mix(g.kind);
        mix(g.kind != 0 ? g.row : 0);  // a free slot's row means nothing
    }
    // The same side sits at launcher x 88 in one run and 232 in the other, so the shot's x is
    // taken relative to its launcher, scaled by 256 to match. Absolute positions would never
    // agree.
    for (std::int64_t v : {std::int64_t{p.garbagePending}, std::int64_t{p.garbageToSend}, std::int64_t{p.currentColour},
                           std::int64_t{p.nextColour}, std::int64_t{p.angle}, std::int64_t{p.score}, std::int64_t{p.mood},
                           std::int64_t{p.shotsToDrop}, std::int64_t{p.ceilingDrop}, std::int64_t{p.shotX - p.launcherX * 256},
                           std::int64_t{p.shotY}, std::int64_t{p.attackToggle}})
        mix(v);
    return h;
}

// A player's keys by frame: turns one way, then the other, fires now and then, and asks for angles.
std::int16_t scriptedInput(int who, int f) {
    const int period = who == 0 ? 23 : 29;
    if (f % period == 0) return 1;
    // Asks for codes 25 to 64 in turn: frame 50 gives 25, frame 147 gives 26.
    if (f % 97 == 50) return static_cast<std::int16_t>(10 + 15 + (f / 97) % 40);
    const int phase = (f / (who == 0 ? 7 : 11)) % 4;
    return phase == 0 ? 2 : (phase == 2 ? 3 : 0);
}

struct Frame {
    std::uint64_t host, joiner;
    bool garbageRising;
};

// One round as one machine plays it: the host's record at index `hostIndex`, stepped first.
std::vector<Frame> playRound(int hostIndex, int localDraws, const std::int16_t (&table)[256]) {
    resetRandom();
    for (int i = 0; i < localDraws; ++i) nextRandom();
    playMode = 2;
    attractMode = 0;
    playLevel = 2;
    roundNumber = 1;
    createFieldRegions();
    for (int i = 0; i < 256; ++i) rndtable[i] = table[i];
    // The players are globals that keep their values between the two runs, so whatever the first
    // round changed here must be reset.
    for (auto& p : players) {
        p.rndUpIndex = 0;
        p.rndDownIndex = 255;
        p.roundsWon = 0;
        p.mood = 0;
        p.moodTimer = 0;
        p.score = 0;
    }
    EXPECT_EQ(loadTwoFieldMap("VS", 0, false), 1);
    currentPlayer = 0;
    initPlayerField(88, 192, 24, 152);
    currentPlayer = 1;
    initPlayerField(232, 192, 168, 296);
    for (auto& p : players) p.launcherReady = 1;

    const TwoFieldRules rules{false, {3, 3}};
    const int joinerIndex = 1 - hostIndex;
    std::vector<Frame> frames;
    for (int f = 1; f <= 3000; ++f) {
        ++players[0].frameCount;
        ++players[1].frameCount;
        // The script follows the role, not the index: the host gets script 0 in either record.
        players[hostIndex].inputCode = scriptedInput(0, f);
        players[joinerIndex].inputCode = scriptedInput(1, f);
        const int lost = stepTwoFields(hostIndex, rules);
        updateVsBubbleObjects();
        bool rising = false;
        for (const auto& p : players)
            for (const auto& g : p.garbageSlots) rising = rising || g.kind != 0;
        // Stored before the loss check, so the losing frame is compared too.
        frames.push_back({fieldDigest(players[hostIndex]), fieldDigest(players[joinerIndex]), rising});
        if (lost >= 0) break;
    }
    return frames;
}

}  // namespace

TEST(VsRound, HostAndJoinerSimulateTheSameRound) {
    const vstest::ProgramDirWithMaps maps({0}, {}, "vs_round");
    std::int16_t table[256];
    resetRandom();
    for (auto& v : table) v = static_cast<std::int16_t>(nextRandom());

    const auto host = playRound(0, 0, table);
    const auto joiner = playRound(1, 37, table);

    ASSERT_GT(host.size(), 100u);
    ASSERT_LT(host.size(), 3000u) << "the round ends with a loss";
    ASSERT_EQ(host.size(), joiner.size());
    int risingFrames = 0;
    for (const auto& f : host) risingFrames += f.garbageRising;
    EXPECT_GT(risingFrames, 0) << "the round should trade garbage";
    for (std::size_t f = 0; f < host.size(); ++f) {
        ASSERT_EQ(host[f].host, joiner[f].host) << "host's field, frame " << f + 1;
        ASSERT_EQ(host[f].joiner, joiner[f].joiner) << "joiner's field, frame " << f + 1;
    }
}
