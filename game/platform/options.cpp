#include "platform/options.h"

#include <cstring>
#include <string>

#include "host/system.h"
#include "platform/game_state.h"

OptionsBlock options = {};
std::int32_t joystick1On = 0;
std::int32_t joystick2On = 0;

namespace {
constexpr KeyBinding kKeySets[4] = {
    {0, 32, 37, 39, 38, 40},
    {1, 96, 97, 99, 101, 98},
    {2, 17, 65, 68, 87, 83},
    {3, 78, 74, 76, 75, 77},
};
constexpr RankEntry kDefaultRanks[5] = {
    {1000, "ABC", 5, {}}, {500, "DEF", 4, {}}, {100, "GHI", 3, {}}, {50, "JKL", 2, {}}, {10, "MNO", 1, {}},
};
}  // namespace

void setDefaultKeys() {
    for (auto& k : options.keys) {
        if (k.keySet >= 0 && k.keySet <= 3) {
            const std::int32_t set = k.keySet;
            k = kKeySets[set];
        }
    }
}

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
    setDefaultKeys();
}

// Until the options file and the registry are read: the defaults, with sound and music on.
void loadOptions() {
    resetOptions();
    soundOn = options.soundSaved;
    musicOn = options.musicSaved;
}

void saveOptions() {
    options.musicSaved = musicOn;
    options.soundSaved = soundOn;
    const std::string dir = host::windowsDirectory();
    if (!host::ensureDirectory(dir)) return;
    host::writeFileAtomically(dir + "/zindle2.dat", &options, sizeof options);
}
