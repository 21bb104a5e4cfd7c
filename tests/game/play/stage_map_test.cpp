/*
 * Builds puzzle stage maps as raw bytes and checks how the game parses and loads them. MapBytes
 * fills the byte image and goodMap gives a valid one; the tests alter it and hand it to
 * parseStageMap directly, or write it through MapDir as a numbered file for loadPuzzleStage.
 * Loading works on the game's globals (stageMap, the layout, the player's grid), so the field is
 * reset before a load and the globals are compared after it. A MapDir has to live as long as its
 * files are loaded, because it redirects programDir.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/startup.h"
#include "play/stage_map.h"
#include "play_fixture.h"
#include "support/test_dir.h"

namespace {

using playtest::fieldRows;
using playtest::placeRows;
using playtest::resetField;

// A map's bytes, built field by field.
struct MapBytes {
    // Starts as zeros, so a bubble entry that no test fills has kind 0, which ends the list.
    std::vector<std::uint8_t> b = std::vector<std::uint8_t>(STAGE_MAP_BYTES, 0);
    void i16(std::size_t at, int v) {
        // Low byte first; a negative value keeps its two's complement bits, so -1 is stored as FF
        // FF.
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void header(int layout, int background, int frame, int music) {
        i16(0, layout), i16(2, background), i16(4, frame), i16(6, music);
    }
    // Colours count from 1: colour 4 has its flag at byte 8 + 4 * 3 = 20. The other three bytes of
    // the entry stay zero.
    void allow(int colour, bool on = true) { b[8 + 4 * (colour - 1)] = on ? 1 : 0; }
    void script(int i, int colour, int shot) { i16(40 + 4 * i, colour), i16(42 + 4 * i, shot); }
    // Entries are six bytes long from offset 80, so entry 139 fills bytes 914 to 919. The index is
    // not checked and has to stay below 140.
    void bubble(int i, int kind, int col, int row) { i16(80 + 6 * i, kind), i16(82 + 6 * i, col), i16(84 + 6 * i, row); }
};

// The bubbles sit on the limits of layout 0: column 16 ends an even row, column 15 an odd one, and
// row 10 is the lowest row accepted. They use entries 0 to 3, so a test that adds one has to use
// entry 4, or the zero entry between would end the list first.
MapBytes goodMap() {
    MapBytes m;
    m.header(0, 100, 101, 3);
    m.allow(1), m.allow(4);
    m.script(0, 4, 3);
    m.script(1, 13, -1);
    m.bubble(0, 1, 0, 0);
    m.bubble(1, 13, 16, 0);
    m.bubble(2, 12, 15, 1);
    m.bubble(3, 21, 3, 10);
    return m;
}

struct MapDir {
    std::filesystem::path dir = makeTestDir("maps");
    // Copied by its initialiser, which runs before the constructor body overwrites programDir.
    std::string savedProgramDir = programDir;
    MapDir() {
        std::filesystem::create_directories(dir / "MAP");
        programDir = dir.string();
    }
    ~MapDir() {
        programDir = savedProgramDir;
        std::filesystem::remove_all(dir);
    }
    void write(int number, const std::vector<std::uint8_t>& bytes) const {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.map", number);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a load opens it. Number 7 becomes MAP/007.map.
        std::ofstream(dir / "MAP" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

}  // namespace

TEST(StageMap, MalformedMapsAreRefusedWithNothingChanged) {
    struct Case { const char* what; std::function<void(MapBytes&)> spoil; StageMapError error; bool twoFields = false; };
    const Case cases[] = {
        {"short", [](MapBytes& m) { m.b.resize(919); }, StageMapError::WrongSize},
        {"long", [](MapBytes& m) { m.b.push_back(0); }, StageMapError::WrongSize},
        {"layout 3", [](MapBytes& m) { m.i16(0, 3); }, StageMapError::BadLayout},
        {"layout -1", [](MapBytes& m) { m.i16(0, -1); }, StageMapError::BadLayout},
        {"background", [](MapBytes& m) { m.i16(2, 5000); }, StageMapError::BadPicture},
        {"frame", [](MapBytes& m) { m.i16(4, -2); }, StageMapError::BadPicture},
        {"music", [](MapBytes& m) { m.i16(6, 21); }, StageMapError::BadMusic},
        {"kind 14", [](MapBytes& m) { m.bubble(4, 14, 5, 5); }, StageMapError::BadBubbleKind},
        {"kind 22", [](MapBytes& m) { m.bubble(4, 22, 5, 5); }, StageMapError::BadBubbleKind},
        {"odd row's last column", [](MapBytes& m) { m.bubble(4, 2, 16, 1); }, StageMapError::BubbleOutsideField},
        {"column 17", [](MapBytes& m) { m.bubble(4, 2, 17, 0); }, StageMapError::BubbleOutsideField},
        {"row 11", [](MapBytes& m) { m.bubble(4, 2, 0, 11); }, StageMapError::BubbleOutsideField},
        {"negative column", [](MapBytes& m) { m.bubble(4, 2, -1, 2); }, StageMapError::BubbleOutsideField},
        {"narrow field", [](MapBytes& m) { m.i16(0, 1); }, StageMapError::BubbleOutsideField},
        {"cell twice", [](MapBytes& m) { m.bubble(4, 2, 3, 10); }, StageMapError::CellGivenTwice},
        {"scripted 11", [](MapBytes& m) { m.script(2, 11, 4); }, StageMapError::BadScriptedColour},
        {"no colour for 13", [](MapBytes& m) { m.allow(1, false), m.allow(4, false); }, StageMapError::NoAllowedColour},
        {"no colour for rows",
         [](MapBytes& m) {
             // With kind 13 gone from script and bubbles, only the two-field flag still calls for
             // an allowed colour. Layout 2 is narrower, hence the bubbles at columns 7 and 6.
             m.allow(1, false), m.allow(4, false);
             m.i16(0, 2), m.script(1, 0, 0), m.bubble(1, 2, 7, 0), m.bubble(2, 2, 6, 1), m.bubble(3, 0, 0, 0);
         },
         StageMapError::NoAllowedColour, true},
    };
    MapDir maps;
    resetField(0);
    // A field with bubbles in it, so that a refused load that cleared or rebuilt it would show.
    placeRows({"5 6 7"});
    const StageMap before = stageMap;
    const auto field = fieldRows();
    for (const auto& c : cases) {
        MapBytes m = goodMap();
        c.spoil(m);
        StageMap out{};
        EXPECT_EQ(parseStageMap(m.b.data(), m.b.size(), c.twoFields, out), c.error) << c.what;
        // loadPuzzleStage takes only a stage number, so the two-field case ends at the parser.
        if (c.twoFields) continue;
        maps.write(12, m.b);
        EXPECT_EQ(loadPuzzleStage(12), 0) << c.what;
        EXPECT_EQ(fieldRows(), field) << c.what;
        EXPECT_EQ(std::memcmp(&stageMap, &before, sizeof before), 0) << c.what;
        EXPECT_EQ(fieldLayout, 0) << c.what;
    }
    EXPECT_EQ(loadPuzzleStage(99), 0);  // missing
    EXPECT_EQ(fieldRows(), field);
}

TEST(StageMap, GoodMapBuildsTheStage) {
    MapDir maps;
    MapBytes m = goodMap();
    m.allow(1, false);  // kind 13 then always gives colour 4
    maps.write(7, m.b);
    // Begins on a layout other than the map's, so the 0 expected below must come from the load.
    resetField(1);
    roundNumber = 3;
    ASSERT_EQ(loadPuzzleStage(7), 1);
    EXPECT_EQ(fieldLayout, 0);
    EXPECT_EQ(stageBackground, 100);
    EXPECT_EQ(stageFrame, 101);
    EXPECT_EQ(stageMusic, 3);
    const PlayerRecord& p = player();
    EXPECT_EQ(p.grid[0][0], 1);
    // The map holds kind 13 here; the load replaces it with a colour drawn from the allowed ones,
    // while kinds 12 and 21 stay as given.
    EXPECT_EQ(p.grid[16][0], 4);
    EXPECT_EQ(p.grid[15][1], 12);
    EXPECT_EQ(p.grid[3][10], 21);
    EXPECT_EQ(bubbleObjects[p.gridObject[15][1]].state, 2);
    EXPECT_EQ(bubbleObjects[p.gridObject[0][0]].state, 1);
    EXPECT_EQ(p.launcherX, 160);
    EXPECT_EQ(p.leftWall, 32 * 256);
    // Scripted shot 1 is the wildcard and shot 2 too: both allowed-colour draws.
    EXPECT_EQ(p.currentColour, 4);
    EXPECT_EQ(p.nextColour, 4);
    // The flags are indexed from 0, so [3] is colour 4; every player's record gets them.
    for (const auto& q : players) EXPECT_EQ(q.colourAllowed[3], 1);
    // Colours 1 and 4 and the still bubble: 2 + 5 - level 2.
    EXPECT_EQ(p.shotsToDrop, 5);
}

TEST(StageMap, ListsEndAtTheirFirstZeroOrTheirLength) {
    MapBytes m;
    m.header(0, 0, 0, 0);
    // Kinds run from 1 to 8, so no entry is zero and only the list's length stops the parser. The
    // last one has kind 1 + 139 % 8 = 4.
    for (int i = 0; i < 140; ++i) m.bubble(i, 1 + i % 8, i % 14, i / 14);  // rows 0..9 of 14
    StageMap out{};
    ASSERT_EQ(parseStageMap(m.b.data(), m.b.size(), false, out), StageMapError::None);
    EXPECT_EQ(out.bubbles[139].kind, 1 + 139 % 8);
    MapBytes empty;
    EXPECT_EQ(parseStageMap(empty.b.data(), empty.b.size(), false, out), StageMapError::None);
}
