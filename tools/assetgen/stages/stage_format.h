// The stage map as our designs build it, its 920-byte file form, and the rules every map we ship
// keeps (the game's reader refuses anything else; the play rules add a few of their own).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stages {

// Cell kinds a map may hold.
enum Kind : std::int16_t {
    kEmpty = 0,
    kStar = 9,       // erases the colour it touches
    kPiercing = 10,  // passes through bubbles
    kStill = 11,     // never matches; counts for clearing, so it must be dropped
    kStillLight = 12,  // never matches, never counts; falls off at a ceiling drop in the bottom row
    kRandom = 13,    // a random allowed colour, drawn when the map loads
    kAnimFirst = 15, kAnimLast = 21,  // animated ornaments: never match, never count
};

constexpr int kMapBytes = 920;
constexpr int kMaxBubbles = 140;
constexpr int kMaxScript = 10;
constexpr int kRows = 11;  // rows 0..10 at the start of a stage

struct Bubble {
    std::int16_t kind, col, row;
};
struct Scripted {
    std::int16_t colour, shotNumber;  // shot -1 answers every choice that reaches it
};

struct StageMap {
    std::int16_t layout = 0;  // 0 wide field, 1 narrow field, 2 two fields
    std::int16_t background = 0, frame = 0, music = 0;
    std::array<bool, 8> allowed{};  // colour c allowed at [c - 1]
    std::vector<Scripted> script;
    std::vector<Bubble> bubbles;
};

// Cells in a start-field row of a layout: the odd rows hold one fewer.
int columnsInRow(int layout, int row);
bool cellInField(int layout, int col, int row);

std::array<std::uint8_t, kMapBytes> encodeMap(const StageMap& map);
// Reads the bytes back (the kinds exactly as stored); false for a wrong length.
bool decodeMap(const std::uint8_t* bytes, std::size_t size, StageMap& out);

// Where a map is loaded, which decides the rules it must keep.
enum class MapUse { Puzzle, HowToPlay, Versus, VersusCpu };

// The reasons a map breaks a rule; empty when it keeps every one.
std::vector<std::string> checkMap(const StageMap& map, MapUse use, bool allowsKind15);

// Figures of a map for the difficulty table.
struct MapStats {
    int bubbles = 0;
    int colours = 0;    // distinct colours 1..8 placed (kind 13 counts the allowed ones)
    int lowestRow = -1; // of the kinds that count for a loss (1..11, 13)
    int specials = 0;   // stars, piercing, still and animated bubbles, and scripted specials
};
MapStats mapStats(const StageMap& map);

// True when the kind counts for clearing and losing (the kinds the game's lowest-row scan sees).
inline bool countsForClear(int kind) { return (kind >= 1 && kind <= 11) || kind == kRandom; }
inline bool isColour(int kind) { return (kind >= 1 && kind <= 8) || kind == kRandom; }

}  // namespace stages
