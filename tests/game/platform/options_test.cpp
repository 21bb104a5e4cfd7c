/*
 * Checks how the options block is reset, saved, loaded and range-checked, and how its file and the
 * registry share the settings. The block is treated as 212 raw bytes: defaultImage writes the
 * expected bytes by hand, and blockBytes and readFile fetch the real ones for comparison. The
 * fixture's set-up has already loaded the defaults by the time a test begins, so tests that check
 * defaults wipe the block first. Registry and options file both lie under the test's home
 * directory, and removing that clears them together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/game_state.h"
#include "platform/options.h"
#include "platform_fixture.h"

namespace {

using Image = std::vector<std::uint8_t>;

// Writes the low byte first: put(b, 2, 3, 2) stores 03 00. There is no bounds check, so at + width
// must stay within the image.
void put(Image& image, std::size_t at, std::int64_t value, int width) {
    for (int i = 0; i < width; ++i) image[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// The default block as the table gives it, written field by field.
Image defaultImage() {
    // The layout is eight 16-bit settings at 0, two 24-byte key bindings at 16, a 16-bit value at
    // 68, two score tables at 72 and 132, and three 32-bit switches from 192. Bytes not written
    // here stay 0 and are compared too.
    Image b(212, 0);
    const int menu[8] = {2, 2, 3, 2, 3, 3, 7, 7};
    for (int i = 0; i < 8; ++i) put(b, 2 * i, menu[i], 2);
    // Each row holds the key set's number, then fire, left, right, up and down. Player 1's left
    // key is thus at 16 + 8 = 24 and player 2's at 48.
    const int keys[2][6] = {{0, 32, 37, 39, 38, 40}, {1, 96, 97, 99, 101, 98}};
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 6; ++i) put(b, 16 + 24 * p + 4 * i, keys[p][i], 4);
    }
    put(b, 68, 1, 2);
    const struct { int score; const char* name; int round; } ranks[5] = {
        {1000, "ABC", 5}, {500, "DEF", 4}, {100, "GHI", 3}, {50, "JKL", 2}, {10, "MNO", 1}};
    for (std::size_t table : {72u, 132u}) {
        for (int i = 0; i < 5; ++i) {
            const std::size_t at = table + 12 * i;
            put(b, at, ranks[i].score, 4);
            // Copies four bytes so that the terminating zero goes in with the three letters. Two
            // unused bytes follow the round and fill the record to 12.
            std::memcpy(&b[at + 4], ranks[i].name, 4);
            put(b, at + 8, ranks[i].round, 2);
        }
    }
    put(b, 192, 1, 4);
    put(b, 196, 1, 4);
    put(b, 200, 1, 4);
    return b;
}

Image blockBytes() {
    // Copies the block as it lies in memory, padding included. A block of another size than 212
    // fails the comparisons too, since vectors of unequal length differ.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&options);
    return Image(p, p + sizeof options);
}

struct Options : GameWindow {
    std::string file() const { return home + "/windows/zindle2.dat"; }
    void writeFile(const Image& bytes) const {
        std::filesystem::create_directories(home + "/windows");
        // Opening for output empties an existing file, so a short image replaces a full one
        // instead of overwriting its beginning.
        std::ofstream(file(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    Image readFile() const {
        // A file that cannot be opened gives an empty image, not an error.
        std::ifstream in(file(), std::ios::binary);
        return Image(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST_F(Options, DefaultImageByteForByte) {
    // Without the wipe, the defaults from the fixture's set-up would hide a field that
    // resetOptions leaves out.
    std::memset(&options, 0, sizeof options);
    resetOptions();
    EXPECT_EQ(blockBytes(), defaultImage());
}

TEST_F(Options, WhatWeSaveLoadsExactlyAsWritten) {
    // Loading puts the registry's key codes over those from the file, so these match the bindings
    // set below. With other codes the loaded block would differ from the saved one even if the
    // file were read perfectly.
    setRegistry({{"OPT_SOUND", 0}, {"OPT_MUSIC", 1}, {"OPT_CDR", 1}, {"OPT_JOY1", 0}, {"OPT_JOY2", 0},
                 {"OPT_FIRE1", 17}, {"OPT_LEFT1", 65}, {"OPT_RIGHT1", 68}, {"OPT_UP1", 87}, {"OPT_DOWN1", 83},
                 {"OPT_FIRE2", 78}, {"OPT_LEFT2", 74}, {"OPT_RIGHT2", 76}, {"OPT_UP2", 75}, {"OPT_DOWN2", 77}});
    resetOptions();
    options.gameMode = 1;
    options.gameLevel = 3;
    options.creditsSetting = 4;
    options.handicap2P = 5;
    options.keys[0] = KeyBinding{2, 17, 65, 68, 87, 83};
    options.keys[1] = KeyBinding{3, 78, 74, 76, 75, 77};
    options.bestVsCpu[2] = RankEntry{123456, "XYZ", 9, {}};
    options.padding70[0] = 0x5A;  // bytes we do not use stay as they were
    options.mouseAreaScale = 2;
    options.resolution640 = 0;
    options.joystickChosen = 1;
    options.joystickPlayer = 1;
    soundOn = 0;
    musicOn = 1;
    saveOptions();
    // Taken after the save, so whatever saveOptions itself writes into the block is part of what
    // has to come back.
    const Image saved = blockBytes();
    EXPECT_EQ(readFile(), saved);
    std::memset(&options, 0, sizeof options);
    loadOptions();
    EXPECT_EQ(blockBytes(), saved);
    EXPECT_EQ(soundOn, 0);
    EXPECT_EQ(musicOn, 1);
}

// The file and the registry: which source each setting comes from, and how many boxes that costs.
TEST_F(Options, FileAndRegistryCases) {
    enum class File { None, Short, Full };
    enum class Key { Missing, ValuesMissing, Values };
    struct Case {
        const char* name;
        File file;
        Key key;
        std::uint32_t value;  // OPT_SOUND, OPT_CDR, OPT_JOY1 and OPT_LEFT1 when the key holds values
        // One box is shown per value that cannot be read: 5 for the sound, music, CD repeat and
        // two joystick switches, and 15 when the ten key codes are asked for as well. A missing
        // key costs as many as an empty one.
        int soundOn, cdRepeat, joystick1On, left1, gameLevel, boxes;
    };
    const Case cases[] = {
        // No file: defaults, the keys of set 0; the key codes are not read from the registry.
        {"no file, no key", File::None, Key::Missing, 0, 1, 0, 0, 37, 2, 5},
        {"no file, value 65", File::None, Key::Values, 65, 0, 0, 0, 37, 2, 0},
        {"no file, values missing", File::None, Key::ValuesMissing, 0, 1, 0, 0, 37, 2, 5},
        // A full file: its fields, then the registry's key codes over them.
        {"file, no key", File::Full, Key::Missing, 0, 0, 0, 0, 74, 3, 15},
        {"file, values missing", File::Full, Key::ValuesMissing, 0, 0, 0, 0, 74, 3, 15},
        {"file, value 0", File::Full, Key::Values, 0, 0, 0, 0, 37, 3, 0},   // code 0 falls back to set 0's
        {"file, value 1", File::Full, Key::Values, 1, 1, 1, 1, 1, 3, 0},
        {"file, value 2", File::Full, Key::Values, 2, 0, 0, 0, 2, 3, 0},    // only 1 is on
        {"file, value 65", File::Full, Key::Values, 65, 0, 0, 0, 65, 3, 0},
        // A short file: the defaults, but the registry's key codes are read.
        {"short file, value 65", File::Short, Key::Values, 65, 0, 0, 0, 65, 2, 0},
        {"short file, no key", File::Short, Key::Missing, 0, 1, 0, 0, 37, 2, 15},
    };
    auto boxesSoFar = [] { return traceCount(" box "); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case's registry and options file. The trace lies in a directory of its
        // own and keeps growing, which is why boxes are counted as a difference.
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const int before = boxesSoFar();

        Image fileImage = defaultImage();
        put(fileImage, 2, 3, 2);       // gameLevel HARD
        put(fileImage, 196, 0, 4);     // soundSaved off
        put(fileImage, 16 + 8, 74, 4);  // player 1's left key J
        if (c.file == File::Full) writeFile(fileImage);
        // The first 100 bytes already hold the HARD level at 2 and the J key at 24, yet the
        // short-file cases expect level 2 and key 37: nothing is taken from a file that is not
        // whole.
        if (c.file == File::Short) writeFile(Image(fileImage.begin(), fileImage.begin() + 100));
        if (c.key == Key::ValuesMissing) setRegistry({});
        if (c.key == Key::Values) {
            setRegistry({{"OPT_SOUND", c.value}, {"OPT_MUSIC", 1}, {"OPT_CDR", c.value}, {"OPT_JOY1", c.value},
                         {"OPT_JOY2", 0}, {"OPT_FIRE1", 32}, {"OPT_LEFT1", c.value}, {"OPT_RIGHT1", 39},
                         {"OPT_UP1", 38}, {"OPT_DOWN1", 40}, {"OPT_FIRE2", 96}, {"OPT_LEFT2", 97},
                         {"OPT_RIGHT2", 99}, {"OPT_UP2", 101}, {"OPT_DOWN2", 98}});
        }
        // These globals outlive a case, so they are set to known values before each load.
        soundOn = 1;
        cdRepeat = 0;
        joystick1On = 0;
        loadOptions();
        EXPECT_EQ(soundOn, c.soundOn);
        EXPECT_EQ(options.soundSaved, c.soundOn);
        EXPECT_EQ(cdRepeat, c.cdRepeat);
        EXPECT_EQ(joystick1On, c.joystick1On);
        EXPECT_EQ(options.keys[0].left, c.left1);
        EXPECT_EQ(options.gameLevel, c.gameLevel);

        EXPECT_EQ(boxesSoFar() - before, c.boxes);
    }
}

TEST_F(Options, ValuesFromOutsideAreCheckedBeforeUse) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        Image bytes(212);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        std::memcpy(&options, bytes.data(), sizeof options);
        checkOptions();
        EXPECT_GE(options.gameMode, 1);
        EXPECT_LE(options.gameMode, 2);
        EXPECT_GE(options.gameLevel, 1);
        EXPECT_LE(options.gameLevel, 3);
        EXPECT_GE(options.creditsSetting, 1);
        EXPECT_LE(options.creditsSetting, 4);
        EXPECT_GE(options.matchPoint, 1);
        EXPECT_LE(options.matchPoint, 3);
        for (auto h : {options.handicap1P, options.handicap2P}) {
            EXPECT_GE(h, 1);
            EXPECT_LE(h, 5);
        }
        for (const auto& k : options.keys) {
            EXPECT_GE(k.keySet, 0);
            EXPECT_LE(k.keySet, 4);
            for (auto code : {k.fire, k.left, k.right, k.up, k.down}) {
                EXPECT_GE(code, 1);
                EXPECT_LE(code, 254);
            }
        }
        for (const auto* t : {options.bestPuzzle, options.bestVsCpu}) {
            for (int i = 0; i < 5; ++i) EXPECT_EQ(t[i].name[3], '\0');
        }
        // Bytes with no range keep what was read.
        EXPECT_EQ(options.resolution640, static_cast<std::int32_t>(bytes[200] | bytes[201] << 8 | bytes[202] << 16 |
                                                                   static_cast<std::uint32_t>(bytes[203]) << 24));
    }
    // A bad key code takes that key's code in the player's own set; a bad set takes the player's default.
    resetOptions();
    options.keys[0] = KeyBinding{2, 0, 65, 300, -1, 83};
    // The set has to be put right before the codes: 9 becomes player 2's set 1, and 255, one over
    // the highest code, then becomes 97, the left key of that set.
    options.keys[1] = KeyBinding{9, 96, 255, 99, 101, 98};
    checkOptions();
    EXPECT_EQ(options.keys[0].fire, 17);
    EXPECT_EQ(options.keys[0].right, 68);
    EXPECT_EQ(options.keys[0].up, 87);
    EXPECT_EQ(options.keys[1].keySet, 1);
    EXPECT_EQ(options.keys[1].left, 97);
}

TEST_F(Options, AFileWeCannotReadIsLeftAlone) {
    // A directory under the file's name makes opening fail for reading and writing alike, so both
    // the load and the save meet an error.
    std::filesystem::create_directories(file());  // a directory where the file should be
    std::memset(&options, 0, sizeof options);
    loadOptions();
    EXPECT_EQ(blockBytes(), defaultImage());
    saveOptions();
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(Options, SoundToggleWritesTheRegistryAndTheSavedSwitch) {
    pauseMenu = host::loadMenu(0, 102);
    handleMenuCommand(40032);
    EXPECT_EQ(soundOn, 0);
    host::RegistryKey key = 0;
    // The path and the value name are spelled in lower case here but in capitals by the fixture,
    // so this also shows that lookups ignore case.
    ASSERT_EQ(host::regOpenKey(host::RegRoot::HKEY_LOCAL_MACHINE, "software\\quillstone\\zindle 2\\1.0", key),
              host::RegResult::ERROR_SUCCESS);
    // Starts at 7 so that the 0 expected below can only come from the registry.
    std::uint32_t v = 7;
    EXPECT_EQ(host::regQueryDword(key, "opt_sound", v), host::RegResult::ERROR_SUCCESS);
    EXPECT_EQ(v, 0u);
    host::regCloseKey(key);
    saveOptions();
    ASSERT_EQ(readFile().size(), 212u);
    EXPECT_EQ(readFile()[196], 0);
    host::destroyMenu(pauseMenu);
    // The menu handle is a global that later tests share, so it is cleared once the menu is
    // destroyed.
    pauseMenu = 0;
}
