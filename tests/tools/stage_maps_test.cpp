// Proves the stage maps we ship: every one is in place and keeps the format's rules, passes the
// game's own reader, and every puzzle stage is cleared by a bot that plays it through the engine's
// own shooter; the lesson stages pop or drop with every scripted shot.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/game_state.h"
#include "platform/startup.h"
#include "play/aim.h"
#include "play/ceiling.h"
#include "play/colours.h"
#include "play/objects.h"
#include "play/player.h"
#include "play/shooter.h"
#include "play/stage_map.h"
#include "stage_catalogue.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using stages::CatalogueEntry;

// Writes the catalogue as the generator does into a program directory of its own, removed again when
// the test program ends.
struct MapDir {
    fs::path path;
    pid_t owner = getpid();
    MapDir() : path(makeTestDir("maps")) {
        for (const char* sub : {"MAP", "VS", "COM"}) fs::create_directories(path / sub);
        for (const auto& e : stages::catalogue()) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.map", e.number);
            const auto bytes = stages::encodeMap(e.map);
            std::ofstream(path / e.dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    ~MapDir() {
        std::error_code ignored;
        if (getpid() == owner) fs::remove_all(path, ignored);
    }
};

const std::string& mapDir() {
    static const MapDir dir;
    static const std::string text = dir.path.string();
    return text;
}

std::set<int> range(int from, int to) {
    std::set<int> s;
    for (int i = from; i <= to; ++i) s.insert(i);
    return s;
}

int countedCells() {
    int n = 0;
    for (auto& col : players[0].grid)
        for (auto k : col) n += (k >= 1 && k <= 11);
    return n;
}

void prepareEngine() {
    createFieldRegions();
    programDir = mapDir();
    currentPlayer = 0;
    playMode = 0;
    roundNumber = 1;
}

// Loads a puzzle map for play: the puzzle mode's set-up, without its screens.
bool startStage(int number, int level, bool attract) {
    prepareEngine();
    playLevel = static_cast<std::int16_t>(level);
    attractMode = attract ? 1 : 0;
    extraShotsStage = (number == 502 || number == 530) ? 1 : 0;
    if (!loadPuzzleStage(static_cast<std::int16_t>(number))) return false;
    players[0].launcherReady = 1;
    players[0].score = 0;
    return true;
}

// One frame of the puzzle loop's play: the counter, the shooter, the objects.
std::int16_t playFrame() {
    players[0].frameCount += 1;
    const std::int16_t r = updatePuzzleShooter();
    updateBubbleObjects();
    return r;
}

// The engine's state a trial shot may change.
struct Snapshot {
    PlayerRecord record[2];
    FieldRegion region;
    BubbleObject objects[MAX_BUBBLE_OBJECTS];
    void save() {
        std::copy(std::begin(players), std::end(players), record);
        region = *players[0].fieldRegion;
        std::copy(std::begin(bubbleObjects), std::end(bubbleObjects), objects);
    }
    void restore() const {
        FieldRegion* const keep = players[0].fieldRegion;
        std::copy(std::begin(record), std::end(record), players);
        players[0].fieldRegion = keep;
        *keep = region;
        std::copy(std::begin(objects), std::end(objects), bubbleObjects);
    }
};

// Fires at `angle` and runs the shot until it has come to rest: the shooter's result.
std::int16_t fireAt(int angle) {
    PlayerRecord& p = players[0];
    p.angle = static_cast<std::int16_t>(angle);
    p.inputCode = 1;
    std::int16_t r = 0;
    for (int f = 0; f < 400; ++f) {
        p.frameCount += 1;
        r = updatePuzzleShooter();
        p.inputCode = 0;
        if (r != 0 || p.launcherReady) break;
    }
    return r;
}

// How good the field is after a trial shot, for the bot's choice.
long judge(std::int16_t result, int before, std::int16_t colour) {
    if (result == 2) return 1000000000L;
    if (result == 1) return -1000000000L;
    const PlayerRecord& p = players[0];
    long score = 100L * (before - countedCells());
    const int c = p.landCol, r = p.landRow;
    if (c >= 0 && r >= 0 && c < 20 && r < 20 && p.grid[c][r] == colour) {
        for (int i = 1; i <= 6; ++i) {
            std::int16_t nc, nr;
            neighbourCell(static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), i, nc, nr);
            if (nc >= 0 && nr >= 0 && nc < 20 && nr < 20 && p.grid[nc][nr] == colour) score += 30;
        }
    }
    score -= 12L * (findLowestRow() + p.ceilingDrop);
    return score;
}

// The bot's aim: every angle is tried through the engine itself, and near the bottom line the best
// three are looked at one shot further, with the bubble that comes next.
int chooseAngle() {
    static Snapshot snap, after;
    snap.save();
    const int before = countedCells();
    const std::int16_t colour = players[0].currentColour;
    long score[62];
    for (int a = 1; a <= 61; ++a) {
        score[a] = judge(fireAt(a), before, colour);
        snap.restore();
    }
    const PlayerRecord& p = players[0];
    if (p.shotsToDrop <= 2 || findLowestRow() + p.ceilingDrop >= 7) {
        int order[61];
        for (int a = 1; a <= 61; ++a) order[a - 1] = a;
        std::partial_sort(order, order + 3, order + 61, [&](int x, int y) { return score[x] > score[y]; });
        for (int k = 0; k < 3; ++k) {
            const int a = order[k];
            if (score[a] >= 1000000000L || score[a] <= -1000000000L) continue;
            const std::int16_t r = fireAt(a);
            if (r == 0) {
                after.save();
                const int mid = countedCells();
                const std::int16_t next = players[0].currentColour;
                long second = -2000000000L;
                for (int b = 1; b <= 61; b += 2) {
                    second = std::max(second, judge(fireAt(b), mid, next));
                    after.restore();
                }
                score[a] += std::max(-100000L, second) / 2 + 1;
            }
            snap.restore();
        }
    }
    long best = -2000000000L;
    int bestAngle = 31;
    for (int a = 1; a <= 61; ++a)
        if (score[a] > best || (score[a] == best && std::abs(a - 31) < std::abs(bestAngle - 31)))
            best = score[a], bestAngle = a;
    return bestAngle;
}

struct Outcome {
    bool cleared = false;
    int shots = 0;
};

// The bot plays a stage to its end, on the colour sequence the seed starts: cleared, or lost when the
// bubbles reach the bottom line (a stage's shot budget is what the ceiling leaves it).
Outcome playStage(int number, int seed, int level) {
    resetRandom();
    for (int i = 0; i < seed * 977 + 13; ++i) nextRandom();
    Outcome out;
    if (!startStage(number, level, false)) return out;
    for (out.shots = 0; out.shots < 150;) {
        const int bestAngle = chooseAngle();
        players[0].angle = static_cast<std::int16_t>(bestAngle);
        players[0].inputCode = 1;
        ++out.shots;
        std::int16_t r = 0;
        for (int f = 0; f < 400; ++f) {
            r = playFrame();
            players[0].inputCode = 0;
            if (r != 0 || players[0].launcherReady) break;
        }
        if (r == 2) {
            out.cleared = true;
            return out;
        }
        if (r == 1) return out;
    }
    return out;
}

}  // namespace

TEST(StageMaps, EveryMapIsInPlaceAndKeepsTheRules) {
    std::map<std::string, std::set<int>> numbers;
    for (const auto& e : stages::catalogue()) {
        EXPECT_TRUE(numbers[e.dir].insert(e.number).second) << e.dir << " " << e.number << " given twice";
        EXPECT_EQ(stages::encodeMap(e.map).size(), 920u);
        const auto why = stages::checkMap(e.map, e.use, e.allowsKind15);
        EXPECT_TRUE(why.empty()) << e.dir << " " << e.number << ": " << (why.empty() ? "" : why.front());
        stages::StageMap back;
        const auto bytes = stages::encodeMap(e.map);
        ASSERT_TRUE(stages::decodeMap(bytes.data(), bytes.size(), back));
        EXPECT_EQ(back.bubbles.size(), e.map.bubbles.size());
        // Lesson maps aside, puzzle maps keep to the one-field layouts; two-field maps to layout 2.
        if (e.dir == "MAP") EXPECT_EQ(e.map.layout == 2, e.number == 136 || e.number == 137) << e.number;
        else EXPECT_EQ(e.map.layout, 2);
        // The attract scenes load no ornament pictures.
        if (e.dir == "MAP" && e.number >= 135 && e.number <= 137) {
            for (const auto& b : e.map.bubbles) EXPECT_LT(b.kind, 15) << "MAP " << e.number;
        }
    }
    std::set<int> puzzle = range(0, 137);
    for (int n : range(150, 154)) puzzle.insert(n);
    for (int n : range(200, 334)) puzzle.insert(n);
    for (int n : range(400, 534)) puzzle.insert(n);
    std::set<int> vs = range(0, 16), com = range(1, 15);
    for (int n : range(101, 132)) vs.insert(n);
    for (int n : range(101, 112)) com.insert(n);
    EXPECT_EQ(numbers["MAP"], puzzle);
    EXPECT_EQ(numbers["VS"], vs);
    EXPECT_EQ(numbers["COM"], com);
    EXPECT_EQ(numbers["MAP"].size() + numbers["VS"].size() + numbers["COM"].size(), 489u);
}

TEST(StageMaps, TheRuleCheckRefusesBrokenMaps) {
    stages::StageMap good;
    good.layout = 1;
    good.background = 247;
    good.frame = 260;
    good.allowed[0] = true;
    good.bubbles = {{1, 0, 0}, {1, 1, 0}, {2, 0, 1}};
    ASSERT_TRUE(stages::checkMap(good, stages::MapUse::Puzzle, false).empty());
    struct Case {
        const char* what;
        void (*breakIt)(stages::StageMap&);
        stages::MapUse use;
    };
    const Case cases[] = {
        {"layout 2 in puzzle play", [](stages::StageMap& m) { m.layout = 2; }, stages::MapUse::Puzzle},
        {"odd row past its last cell", [](stages::StageMap& m) { m.bubbles.push_back({1, 7, 1}); }, stages::MapUse::Puzzle},
        {"cell twice", [](stages::StageMap& m) { m.bubbles.push_back({3, 1, 0}); }, stages::MapUse::Puzzle},
        {"kind 14", [](stages::StageMap& m) { m.bubbles.push_back({14, 2, 0}); }, stages::MapUse::Puzzle},
        {"floating bubble", [](stages::StageMap& m) { m.bubbles.push_back({1, 5, 3}); }, stages::MapUse::Puzzle},
        {"still bubble tied to the ceiling", [](stages::StageMap& m) { m.bubbles.push_back({11, 2, 0}); }, stages::MapUse::Puzzle},
        {"ornament below the ceiling", [](stages::StageMap& m) { m.bubbles.push_back({16, 1, 1}); }, stages::MapUse::Puzzle},
        {"random colour with none allowed", [](stages::StageMap& m) { m.allowed = {}; m.bubbles.push_back({13, 2, 0}); }, stages::MapUse::Puzzle},
        {"scripted 13 on two fields", [](stages::StageMap& m) { m.layout = 2; m.script = {{13, 1}}; }, stages::MapUse::Versus},
        {"kind 15 where it is not loaded", [](stages::StageMap& m) { m.layout = 2; m.bubbles.push_back({15, 2, 0}); }, stages::MapUse::Versus},
        {"kind 12 on two fields", [](stages::StageMap& m) { m.layout = 2; m.bubbles.push_back({12, 2, 0}); }, stages::MapUse::VersusCpu},
        {"no colour allowed on two fields", [](stages::StageMap& m) { m.layout = 2; m.allowed = {}; }, stages::MapUse::Versus},
        {"a screen's own tune", [](stages::StageMap& m) { m.music = 13; }, stages::MapUse::Puzzle},
    };
    for (const auto& c : cases) {
        stages::StageMap m = good;
        c.breakIt(m);
        EXPECT_FALSE(stages::checkMap(m, c.use, false).empty()) << c.what;
    }
}

TEST(StageMaps, EveryMapPassesTheGamesReader) {
    prepareEngine();
    for (const auto& e : stages::catalogue()) {
        const bool twoFields = e.dir != "MAP";
        ASSERT_EQ(loadStageMap(e.dir.c_str(), e.number, twoFields), 1) << e.dir << " " << e.number;
        EXPECT_EQ(fieldLayout, e.map.layout);
        EXPECT_EQ(stageBackground, e.map.background);
    }
}

namespace {

struct RunRecord {
    std::int32_t entry, seed, cleared, shots;
};

// Plays the jobs on one process per core (the engine keeps its state in globals); the workers take the
// next job from a counter they share, so long stages do not pile up on one of them.
std::vector<RunRecord> playAll(const std::vector<std::pair<int, int>>& jobs, int level) {
    const int workers = std::max(1u, std::thread::hardware_concurrency());
    mapDir();  // written here, so the workers share it and this process removes it
    auto* next = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (next) std::atomic<int>(0);
    std::vector<std::pair<pid_t, int>> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (int j; (j = next->fetch_add(1)) < static_cast<int>(jobs.size());) {
                const auto& e = stages::catalogue()[jobs[j].first];
                const Outcome o = playStage(e.number, jobs[j].second, level);
                const RunRecord rec{jobs[j].first, jobs[j].second, o.cleared ? 1 : 0, o.shots};
                if (write(fds[1], &rec, sizeof rec) != static_cast<ssize_t>(sizeof rec)) break;
            }
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    std::vector<RunRecord> all;
    for (auto [pid, fd] : children) {
        RunRecord rec;
        while (read(fd, &rec, sizeof rec) == static_cast<ssize_t>(sizeof rec)) all.push_back(rec);
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    munmap(next, sizeof(std::atomic<int>));
    return all;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The bot plays one puzzle stage in `every` on `seeds` colour sequences and clears each in 9 of 10;
// when it plays them all, each round of a long course must also start fuller than the one before.
void botPlaysStages(int every, int seeds) {
    std::vector<std::pair<int, int>> jobs;
    const auto& all = stages::catalogue();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const auto& e = all[i];
        if (e.dir != "MAP" || (e.number >= 135 && e.number <= 137)) continue;
        if (i % every) continue;
        for (int s = 0; s < seeds; ++s) jobs.push_back({i, s});
    }
    std::reverse(jobs.begin(), jobs.end());  // the long late stages first, so no worker ends far behind
    const auto runs = playAll(jobs, 2);  // the default level, NORMAL
    ASSERT_EQ(runs.size(), jobs.size()) << "a worker stopped early";

    std::map<int, std::pair<int, int>> byEntry;  // cleared, shots of the cleared runs
    for (const auto& r : runs) {
        auto& t = byEntry[r.entry];
        t.first += r.cleared;
        if (r.cleared) t.second += r.shots;
    }
    struct Row {
        int maps = 0, bubbles = 0, colours = 0, lowest = 0, cleared = 0, runs = 0, shots = 0;
    };
    std::map<std::pair<std::string, int>, Row> table;
    for (const auto& [entry, t] : byEntry) {
        const auto& e = all[entry];
        EXPECT_GE(t.first, (9 * seeds + 9) / 10) << "MAP " << e.number << " (" << e.design << ") cleared in " << t.first
                                                  << " of " << seeds;
        const auto s = stages::mapStats(e.map);
        Row& row = table[{e.set, e.round}];
        row.maps += 1;
        row.bubbles += s.bubbles;
        row.colours += s.colours;
        row.lowest += s.lowestRow;
        row.cleared += t.first;
        row.runs += seeds;
        row.shots += t.second;
    }
    std::printf("%-6s %5s %5s %8s %8s %6s %7s %9s\n", "set", "round", "maps", "bubbles", "colours", "lowest", "shots",
                "cleared");
    for (const auto& [key, row] : table) {
        std::printf("%-6s %5d %5d %8.1f %8.2f %6.2f %7.1f %5d/%d\n", key.first.c_str(), key.second, row.maps,
                    1.0 * row.bubbles / row.maps, 1.0 * row.colours / row.maps, 1.0 * row.lowest / row.maps,
                    row.cleared ? 1.0 * row.shots / row.cleared : 0.0, row.cleared, row.runs);
    }
    // The two-field sets, by stage of their course (their rounds are played against a person or the
    // computer, so no bot figures here).
    std::map<std::pair<std::string, int>, Row> versus;
    for (const auto& e : all) {
        if (e.dir == "MAP") continue;
        const auto s = stages::mapStats(e.map);
        const char* course = e.number >= 101 ? "-2" : (e.dir == "COM" && e.number >= 13 ? "-S" : "-1");
        Row& row = versus[{e.dir + course, (e.round + 3) / 4}];
        row.maps += 1;
        row.bubbles += s.bubbles;
        row.colours += s.colours;
        row.lowest += s.lowestRow;
    }
    std::printf("%-6s %5s %5s %8s %8s %6s\n", "set", "part", "maps", "bubbles", "colours", "lowest");
    for (const auto& [key, row] : versus)
        std::printf("%-6s %5d %5d %8.1f %8.2f %6.2f\n", key.first.c_str(), key.second, row.maps, 1.0 * row.bubbles / row.maps,
                    1.0 * row.colours / row.maps, 1.0 * row.lowest / row.maps);
    // Each round of a long course starts fuller, with more colours and lower rows than the one before.
    if (every == 1) {
        for (const char* set : {"GM1", "GM2-2", "GM2-3"}) {
            for (int round = 2; round <= 6; ++round) {
                const Row& a = table[{set, round - 1}];
                const Row& b = table[{set, round}];
                EXPECT_GT(b.bubbles * a.maps, a.bubbles * b.maps) << set << " round " << round;
                EXPECT_GT(b.colours * a.maps, a.colours * b.maps) << set << " round " << round;
                EXPECT_GT(b.lowest * a.maps, a.lowest * b.maps) << set << " round " << round;
            }
        }
    }
}

}  // namespace

// The unit suite's form, in the sanitizer build too: every ninth stage on two sequences, which plays
// the bot and the rules in a few seconds.
TEST(StageMaps, BotClearsASampleOfPuzzleStages) { botPlaysStages(9, 2); }

// The proof of every stage, run on its own under the ctest label "proof" (./test runs it): all
// cores for half a minute.
TEST(StageMapsProof, BotClearsEveryPuzzleStageAndTheTableRises) {
    if (kSanitized) GTEST_SKIP() << "the plain build plays every stage; the sanitizer build the sample";
    botPlaysStages(1, 10);
}


namespace {

struct Lesson {
    int map;
    int frames;
    std::vector<std::pair<int, int>> targets;  // frame: angle
    std::vector<int> fires;
};

struct ShotReport {
    int frame, angle, col, row, before, after;
};

// Plays a how-to-play stage from its script, as the scene drives the shooter: the target angle is
// set on the listed frames, the launcher steps toward it, and the fire frames fire.
std::vector<ShotReport> playLesson(const Lesson& lesson, int& clearedOnFrame) {
    resetRandom();
    playLevel = 2;
    attractMode = 1;
    prepareEngine();
    extraShotsStage = 0;
    EXPECT_TRUE(loadPuzzleStage(static_cast<std::int16_t>(lesson.map)));
    PlayerRecord& p = players[0];
    p.launcherReady = 1;
    clearedOnFrame = 0;
    std::vector<ShotReport> shots;
    int target = 31;
    bool flying = false;
    while (p.frameCount < lesson.frames) {
        const std::int16_t code = p.inputCode;
        const int before = countedCells();
        const bool fires = code == 1 && p.launcherReady;
        if (fires) shots.push_back({p.frameCount + 1, p.angle, -1, -1, before, before});
        const std::int16_t r = playFrame();
        if (fires) flying = true;
        if (flying && (p.launcherReady || r == 2)) {
            shots.back().col = p.landCol;
            shots.back().row = p.landRow;
            shots.back().after = countedCells();
            flying = false;
        }
        if (r == 2 && !clearedOnFrame) clearedOnFrame = p.frameCount;
        for (auto [f, a] : lesson.targets)
            if (f == p.frameCount) target = a;
        p.inputCode = static_cast<std::int16_t>(target < p.angle ? 3 : target > p.angle ? 2 : 0);
        for (int f : lesson.fires)
            if (f == p.frameCount) p.inputCode = 1;
    }
    return shots;
}

}  // namespace

TEST(StageMaps, EveryLessonShotPopsOrDropsAndBothLessonsEndCleared) {
    const Lesson lessons[] = {
        {136, 320, {{1, 31}, {15, 10}, {25, 50}, {43, 26}, {115, 36}, {180, 31}, {250, 36}}, {60, 135, 195, 262}},
        {137, 150, {{1, 31}, {15, 39}, {35, 44}, {50, 47}, {65, 42}, {80, 34}}, {30, 45, 60, 75, 90}},
    };
    for (const auto& lesson : lessons) {
        int cleared = 0;
        const auto shots = playLesson(lesson, cleared);
        ASSERT_EQ(shots.size(), lesson.fires.size()) << "MAP " << lesson.map << ": a scripted fire found no bubble ready";
        for (const auto& s : shots) {
            // The landed bubble adds one; a pop or a drop takes at least three away.
            EXPECT_LT(s.after, s.before) << "MAP " << lesson.map << " shot of frame " << s.frame << " at angle " << s.angle
                                         << " rests at (" << s.col << ", " << s.row << ") and pops nothing";
        }
        EXPECT_GT(cleared, 0) << "MAP " << lesson.map << " is not cleared by its script";
        EXPECT_LE(cleared, lesson.frames) << "MAP " << lesson.map;
        // The first lesson's last shot clears the field, so its closing caption and the cheer fit.
        EXPECT_GT(cleared, lesson.fires.back()) << "MAP " << lesson.map << " cleared before its last shot";
    }
}

// The puzzle demonstration plays 250 frames without a ceiling drop; its field must last them against
// the computer's own aim, which the demonstration gives one input code a frame.
TEST(StageMaps, TheDemonstrationFieldLastsItsFrames) {
    for (int seed = 0; seed < 3; ++seed) {
        resetRandom();
        for (int i = 0; i < seed * 977 + 13; ++i) nextRandom();
        ASSERT_TRUE(startStage(135, 2, true));
        PlayerRecord& p = players[0];
        int shots = 0;
        while (p.frameCount < 250) {
            shots += p.inputCode == 1;
            const std::int16_t r = playFrame();
            ASSERT_EQ(r, 0) << "the demonstration ended on frame " << p.frameCount << " after " << shots << " shots";
            currentPlayer = 0;
            p.inputCode = updateCpuAim(100, 2);
        }
        EXPECT_GT(shots, 0);
        EXPECT_GT(countedCells(), 0);
    }
}
