/*
 * Keeps the settings in one block that is stored on disk byte for byte, and lays registry values
 * over it. Loading reads the file, checks it or falls back to defaults, and then takes key codes
 * and switches from the registry. Saving copies the live sound and music switches into the block
 * and writes it whole. A file that exists but could not be read at loading is not overwritten at
 * saving.
 */
#include "platform/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/registry.h"
#include "host/system.h"
#include "host/window.h"
#include "platform/edition.h"
#include "platform/game_state.h"

OptionsBlock options = {};
// These two lie outside the options block; loadOptions takes them from the registry.
std::int32_t joystick1On = 0;
std::int32_t joystick2On = 0;

namespace {
// Each row is key set, fire, left, right, up, down, as virtual-key codes; set 0 is the space bar
// (32) and the arrows. A row's place must equal its first number, since rows are looked up by
// `keySet`.
constexpr KeyBinding kKeySets[4] = {
    {0, 32, 37, 39, 38, 40},
    {1, 96, 97, 99, 101, 98},
    {2, 17, 65, 68, 87, 83},
    {3, 78, 74, 76, 75, 77},
};
// Scores are in tens of points, so 1000 stands for 10000; the rows run from best to worst.
constexpr RankEntry kDefaultRanks[5] = {
    {1000, "ABC", 5, {}}, {500, "DEF", 4, {}}, {100, "GHI", 3, {}}, {50, "JKL", 2, {}}, {10, "MNO", 1, {}},
};
}  // namespace

// Key set 4, the mouse, has no row here, so such a player keeps the codes already in the block.
void setDefaultKeys() {
    for (auto& k : options.keys) {
        if (k.keySet >= 0 && k.keySet <= 3) {
            const std::int32_t set = k.keySet;
            k = kKeySets[set];
        }
    }
}

// Changes the block in memory only; the live `soundOn` and `musicOn` are set by loadOptions.
void resetOptions() {
    options.gameMode = 2;
    options.gameLevel = 2;
    options.creditsSetting = 3;
    options.matchPoint = 2;
    options.handicap1P = 3;
    options.handicap2P = 3;
    options.reserved12 = 7;
    options.reserved14 = 7;
    options.keys[0].keySet = 0;
    options.keys[1].keySet = 1;
    options.reserved64 = 0;
    options.mouseAreaScale = 1;
    for (int i = 0; i < 5; ++i) {
        options.bestPuzzle[i] = kDefaultRanks[i];
        options.bestVsCpu[i] = kDefaultRanks[i];
    }
    options.musicSaved = 1;
    options.soundSaved = 1;
    options.resolution640 = 1;
    options.joystickChosen = 0;
    options.joystickPlayer = 0;
    // Must follow the choice of key sets above, which decides the rows copied: set 0 for player 0,
    // set 1 for player 1.
    setDefaultKeys();
}

namespace {

constexpr const char* kOptionsKey = "SOFTWARE\\Quillstone\\Zindle 2\\1.0";

// Set when an options file exists but could not be read: shutdown then leaves it alone.
bool optionsFileKept = false;

std::string optionsFilePath() { return host::windowsDirectory() + "/zindle2.dat"; }

void registryBox(const char* text) { host::messageBox(0, text, kEdition.windowName); }

// Reads the whole block; 0 when there is no file, -1 when one exists but cannot be read, else the
// number of bytes read (a longer file gives its first 212).
long readOptionsFile() {
    const int fd = ::open(optionsFilePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    auto* p = reinterpret_cast<char*>(&options);
    long got = 0;
    while (got < static_cast<long>(sizeof options)) {
        // A read may deliver fewer bytes than asked, so the loop goes on until the block is full
        // or the file ends.
        const ssize_t n = ::read(fd, p + got, sizeof options - static_cast<std::size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        // The block may be partly overwritten by now; loadOptions resets it on any result that is
        // not positive.
        if (n < 0) {
            got = -1;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    return got;
}

// Both bounds are allowed. A value outside takes the fallback, not the nearest bound: a
// `gameLevel` of 7 in 1..3 becomes 2.
template <typename T>
void keepInRange(T& field, T lo, T hi, T fallback) {
    if (field < lo || field > hi) field = fallback;
}

}  // namespace

void checkKeyCodes(int player) {
    KeyBinding& k = options.keys[player];
    // The mouse has no key codes of its own, so the player's number picks the row: player 1 on set
    // 4 with fire code 0 gets 96. `player` must be 0 or 1.
    const KeyBinding& set = kKeySets[k.keySet >= 0 && k.keySet <= 3 ? k.keySet : player];
    std::int32_t* codes[5] = {&k.fire, &k.left, &k.right, &k.up, &k.down};
    const std::int32_t fallback[5] = {set.fire, set.left, set.right, set.up, set.down};
    for (int i = 0; i < 5; ++i) {
        if (*codes[i] < 1 || *codes[i] > 254) *codes[i] = fallback[i];
    }
}

void checkOptions() {
    keepInRange<std::int16_t>(options.gameMode, 1, 2, 2);
    keepInRange<std::int16_t>(options.gameLevel, 1, 3, 2);
    keepInRange<std::int16_t>(options.creditsSetting, 1, 4, 3);
    keepInRange<std::int16_t>(options.matchPoint, 1, 3, 2);
    keepInRange<std::int16_t>(options.handicap1P, 1, 5, 3);
    keepInRange<std::int16_t>(options.handicap2P, 1, 5, 3);
    for (int p = 0; p < 2; ++p) {
        // Comes before checkKeyCodes, which picks its fallback codes by this value.
        keepInRange<std::int32_t>(options.keys[p].keySet, 0, 4, p);
        checkKeyCodes(p);
    }
    for (auto* table : {options.bestPuzzle, options.bestVsCpu}) {
        // The name has four bytes, three letters and the end mark; a file could hold a letter in
        // the last one.
        for (int i = 0; i < 5; ++i) table[i].name[3] = '\0';
    }
}

int readRegistryOption(const char* name, std::int32_t& destination) {
    host::RegistryKey key = 0;
    // The key is opened anew for each value, so a missing key shows one box per value asked for.
    if (host::regOpenKey(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionsKey, key) != host::RegResult::ERROR_SUCCESS) {
        registryBox("resistry open error");
        return 0;
    }
    std::uint32_t value = 0;
    const bool ok = host::regQueryDword(key, name, value) == host::RegResult::ERROR_SUCCESS;
    // Closed before the result is tested, so a failed read does not leave the key open.
    host::regCloseKey(key);
    if (!ok) {
        registryBox("resistry read error");
        return 0;
    }
    destination = static_cast<std::int32_t>(value);
    return 1;
}

void writeRegistryOption(const char* name, std::int32_t value) {
    host::RegistryKey key = 0;
    if (host::regCreateKey(host::RegRoot::HKEY_LOCAL_MACHINE, kOptionsKey, key) != host::RegResult::ERROR_SUCCESS) {
        registryBox("registry write error.");
        return;
    }
    if (host::regSetDword(key, name, static_cast<std::uint32_t>(value)) != host::RegResult::ERROR_SUCCESS) {
        registryBox("registry write error");
    }
    host::regCloseKey(key);
}

void readKeyBindings(int player) {
    static constexpr const char* kNames[2][5] = {
        {"OPT_FIRE1", "OPT_LEFT1", "OPT_RIGHT1", "OPT_UP1", "OPT_DOWN1"},
        {"OPT_FIRE2", "OPT_LEFT2", "OPT_RIGHT2", "OPT_UP2", "OPT_DOWN2"},
    };
    KeyBinding& k = options.keys[player];
    std::int32_t* codes[5] = {&k.fire, &k.left, &k.right, &k.up, &k.down};
    // A value that cannot be read leaves the code from the file or the defaults in place.
    for (int i = 0; i < 5; ++i) readRegistryOption(kNames[player][i], *codes[i]);
    checkKeyCodes(player);
}

void loadOptions() {
    const long got = readOptionsFile();
    optionsFileKept = got < 0;
    if (got <= 0) {
        // No file (or none we can read): the defaults, and the built-in keys of sets 0 and 1.
        resetOptions();
    } else {
        // A short file is not mixed with the defaults: 200 of 212 bytes already resets the whole
        // block. The registry's key codes are still applied afterwards.
        if (got < static_cast<long>(sizeof options)) resetOptions();
        checkOptions();
        readKeyBindings(0);
        readKeyBindings(1);
    }
    // A switch is on only when its value is exactly 1; one that cannot be read keeps its setting.
    std::int32_t v = 0;
    if (readRegistryOption("OPT_SOUND", v)) {
        // The live switch and its saved copy are set together, so both agree after loading.
        soundOn = options.soundSaved = v == 1 ? 1 : 0;
    } else {
        soundOn = options.soundSaved;
    }
    if (readRegistryOption("OPT_MUSIC", v)) {
        musicOn = options.musicSaved = v == 1 ? 1 : 0;
    } else {
        musicOn = options.musicSaved;
    }
    if (readRegistryOption("OPT_CDR", v)) cdRepeat = v == 1 ? 1 : 0;
    if (readRegistryOption("OPT_JOY1", v)) joystick1On = v == 1 ? 1 : 0;
    if (readRegistryOption("OPT_JOY2", v)) joystick2On = v == 1 ? 1 : 0;
}

void saveOptions() {
    // Copied first, so the next loadOptions finds them in the file when the registry cannot be
    // read.
    options.musicSaved = musicOn;
    options.soundSaved = soundOn;
    if (optionsFileKept) return;
    const std::string dir = host::windowsDirectory();
    if (!host::ensureDirectory(dir)) return;
    // Through a temporary file and a rename: a failed write leaves the old file whole.
    host::writeFileAtomically(optionsFilePath(), &options, sizeof options);
}
