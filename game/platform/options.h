// The options record (kept in memory and stored byte for byte in "zindle2.dat") and the registry values.
#pragma once
#include <cstddef>
#include <cstdint>

// The key set of a player who aims with the mouse and fires with its left button.
inline constexpr std::int32_t MOUSE_KEY_SET = 4;

struct KeyBinding {
    std::int32_t keySet;  // 0..3 a built-in set; MOUSE_KEY_SET the mouse
    std::int32_t fire, left, right, up, down;
};

struct RankEntry {
    std::int32_t score;  // in units of ten points
    char name[4];
    std::int16_t round;
    std::uint8_t padding[2];
};

struct OptionsBlock {
    std::int16_t gameMode;
    std::int16_t gameLevel;
    std::int16_t creditsSetting;
    std::int16_t matchPoint;
    std::int16_t handicap1P;
    std::int16_t handicap2P;
    std::int16_t reserved12;
    std::int16_t reserved14;
    KeyBinding keys[2];
    std::int32_t reserved64;
    std::int16_t mouseAreaScale;
    std::uint8_t padding70[2];
    RankEntry bestPuzzle[5];
    RankEntry bestVsCpu[5];
    std::int32_t musicSaved;
    std::int32_t soundSaved;
    std::int32_t resolution640;
    std::int16_t joystickPlayer;
    std::uint8_t padding206[2];
    std::int32_t joystickChosen;
};

static_assert(sizeof(KeyBinding) == 24);
static_assert(sizeof(RankEntry) == 12);
static_assert(sizeof(OptionsBlock) == 212);
static_assert(offsetof(OptionsBlock, keys) == 16);
static_assert(offsetof(OptionsBlock, mouseAreaScale) == 68);
static_assert(offsetof(OptionsBlock, bestPuzzle) == 72);
static_assert(offsetof(OptionsBlock, bestVsCpu) == 132);
static_assert(offsetof(OptionsBlock, musicSaved) == 192);
static_assert(offsetof(OptionsBlock, resolution640) == 200);
static_assert(offsetof(OptionsBlock, joystickPlayer) == 204);
static_assert(offsetof(OptionsBlock, joystickChosen) == 208);

extern OptionsBlock options;
extern std::int32_t joystick1On;
extern std::int32_t joystick2On;

void loadOptions();
void saveOptions();
void resetOptions();
void setDefaultKeys();
// Reads the five key codes of player 0 or 1 from the registry (OPT_FIRE1 ... or OPT_FIRE2 ...).
void readKeyBindings(int player);
// Reads a DWORD value of the options key into `destination`; on failure shows a box, leaves it and returns 0.
int readRegistryOption(const char* name, std::int32_t& destination);
// Creates the options key when needed and sets a DWORD value; failures show a box.
void writeRegistryOption(const char* name, std::int32_t value);
// Values read from outside are checked before use: out-of-range menu options and key sets take their
// defaults, key codes outside 1..254 that key's code in the player's set (a mouse player's default set),
// and every name is ended.
void checkOptions();
void checkKeyCodes(int player);
