/*
 * Converts a stage map to and from a fixed-size little-endian record, checks it against the rules
 * of its use, and measures it. encodeMap and decodeMap only move values and do not judge them, so
 * a map has to go through checkMap to learn whether it is valid. checkMap tests single values
 * first, then walks the hexagonal grid from the ceiling to find bubbles that float or could not be
 * dropped. mapStats is independent of these and just counts.
 */
#include "stage_format.h"

#include <algorithm>
#include <set>

namespace stages {

namespace {

void put16(std::uint8_t* p, std::int16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xff);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
}
void put32(std::uint8_t* p, std::int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}
// The signed cast turns the bytes ff ff back into -1, which checkMap accepts as a shot number.
std::int16_t get16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
std::int32_t get32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// The tunes a stage may name: the others belong to screens of their own.
constexpr int kStageTunes[] = {0, 1, 3, 7, 8, 16, 17, 18};

}  // namespace

int columnsInRow(int layout, int row) {
    const int wide = layout == 0 ? 17 : 8;
    return (row % 2) ? wide - 1 : wide;
}

// The row is tested before the column, whose limit depends on it. True also means column below 17
// and row below kRows, so checkMap can use it to guard its grid indexes.
bool cellInField(int layout, int col, int row) {
    return layout >= 0 && layout <= 2 && row >= 0 && row < kRows && col >= 0 && col < columnsInRow(layout, row);
}

// Four 16-bit values come first, then eight 32-bit flags from byte 8, script entries of 4 bytes
// from 40 and bubbles of 6 bytes from 80, so the third bubble starts at 92. Unused entries stay
// zero, which decodeMap takes as the end of a list. Entries past the maximum are dropped silently.
std::array<std::uint8_t, kMapBytes> encodeMap(const StageMap& map) {
    std::array<std::uint8_t, kMapBytes> out{};
    put16(&out[0], map.layout);
    put16(&out[2], map.background);
    put16(&out[4], map.frame);
    put16(&out[6], map.music);
    for (int c = 0; c < 8; ++c) put32(&out[8 + 4 * c], map.allowed[c] ? 1 : 0);
    for (std::size_t i = 0; i < map.script.size() && i < kMaxScript; ++i) {
        put16(&out[40 + 4 * i], map.script[i].colour);
        put16(&out[42 + 4 * i], map.script[i].shotNumber);
    }
    for (std::size_t i = 0; i < map.bubbles.size() && i < kMaxBubbles; ++i) {
        put16(&out[80 + 6 * i], map.bubbles[i].kind);
        put16(&out[82 + 6 * i], map.bubbles[i].col);
        put16(&out[84 + 6 * i], map.bubbles[i].row);
    }
    return out;
}

// A wrong size returns false and leaves out untouched; otherwise its old content is replaced. Each
// list ends at its first zero colour or kind, or at the maximum when it is full. Any non-zero flag
// counts as allowed, so encoding again may not give the same bytes.
bool decodeMap(const std::uint8_t* bytes, std::size_t size, StageMap& out) {
    if (size != kMapBytes) return false;
    out = StageMap{};
    out.layout = get16(bytes);
    out.background = get16(bytes + 2);
    out.frame = get16(bytes + 4);
    out.music = get16(bytes + 6);
    for (int c = 0; c < 8; ++c) out.allowed[c] = get32(bytes + 8 + 4 * c) != 0;
    for (int i = 0; i < kMaxScript; ++i) {
        const Scripted s{get16(bytes + 40 + 4 * i), get16(bytes + 42 + 4 * i)};
        if (s.colour == 0) break;
        out.script.push_back(s);
    }
    for (int i = 0; i < kMaxBubbles; ++i) {
        const Bubble b{get16(bytes + 80 + 6 * i), get16(bytes + 82 + 6 * i), get16(bytes + 84 + 6 * i)};
        if (b.kind == 0) break;
        out.bubbles.push_back(b);
    }
    return true;
}

namespace {

// The six neighbours of a start-field cell (no ceiling drop, so the row parity is the row's own).
void neighbours(int col, int row, std::pair<int, int> out[6]) {
    const int up = (row % 2) ? col : col - 1;  // the left one of the two cells above and below
    out[0] = {col + 1, row};
    out[1] = {up + 1, row - 1};
    out[2] = {up, row - 1};
    out[3] = {col - 1, row};
    out[4] = {up, row + 1};
    out[5] = {up + 1, row + 1};
}

bool isFixed(int kind) { return kind == kPiercing || kind == kStill || kind == kStillLight || kind >= kAnimFirst; }

}  // namespace

// Gathers every broken rule it can instead of stopping at the first; an empty result means the map
// passed.
std::vector<std::string> checkMap(const StageMap& map, MapUse use, bool allowsKind15) {
    std::vector<std::string> errors;
    auto fail = [&](std::string why) { errors.push_back(std::move(why)); };
    const bool twoField = use == MapUse::Versus || use == MapUse::VersusCpu;

    if (use == MapUse::Puzzle && map.layout != 0 && map.layout != 1) fail("puzzle maps use layout 0 or 1");
    if (use != MapUse::Puzzle && map.layout != 2) fail("this map needs layout 2");
    if (map.background < 1 || map.background > 2429) fail("background picture out of range");
    if (map.frame < 1 || map.frame > 2429) fail("frame picture out of range");
    if (std::find(std::begin(kStageTunes), std::end(kStageTunes), map.music) == std::end(kStageTunes))
        fail("music is not a stage tune");
    if (map.script.size() > kMaxScript) fail("more than ten scripted colours");
    if (map.bubbles.empty()) fail("no bubbles");
    if (map.bubbles.size() > kMaxBubbles) fail("more than 140 bubbles");

    // Becomes true when something will pick a colour at random: a two-field use, a random scripted
    // shot or a random bubble. At least one colour must then be allowed.
    bool drawsAllowed = twoField;  // new rows and garbage draw from the allowed colours
    for (const auto& s : map.script) {
        const bool ok = (s.colour >= 1 && s.colour <= 10) || (s.colour == kRandom && !twoField);
        if (!ok) fail("scripted colour " + std::to_string(s.colour) + " not allowed here");
        if (s.shotNumber < 1 && s.shotNumber != -1) fail("scripted shot number out of range");
        if (s.colour == kRandom) drawsAllowed = true;
    }

    // Zero means empty, which is how a second bubble in a cell is noticed. Cells outside the field
    // are skipped below because they would index past the array.
    int grid[17][kRows] = {};
    for (const auto& b : map.bubbles) {
        const std::string at = " at (" + std::to_string(b.col) + ", " + std::to_string(b.row) + ")";
        if (!cellInField(map.layout, b.col, b.row)) {
            fail("cell outside the field" + at);
            continue;
        }
        if (grid[b.col][b.row] != 0) fail("cell given twice" + at);
        const bool kindOk = (b.kind >= 1 && b.kind <= 13) || (b.kind >= 15 && b.kind <= 21);
        if (!kindOk) fail("kind " + std::to_string(b.kind) + at);
        if (twoField && (b.kind == kStillLight || b.kind >= 16)) fail("kind " + std::to_string(b.kind) + " in a two-field map" + at);
        if (twoField && b.kind == 15 && !allowsKind15) fail("kind 15 where its pictures are not loaded" + at);
        if (use == MapUse::Puzzle && b.kind >= kAnimFirst && b.row != 0) fail("ornament below the ceiling row" + at);
        if (b.kind == kRandom) drawsAllowed = true;
        grid[b.col][b.row] = b.kind;
    }
    if (drawsAllowed && std::none_of(map.allowed.begin(), map.allowed.end(), [](bool a) { return a; }))
        fail("random colours with no colour allowed");
    // The kind tests come first because they guard the index: kind 3 reads allowed[2]. Puzzle maps
    // may place colours that they do not allow.
    for (const auto& b : map.bubbles)
        if (isColour(b.kind) && b.kind != kRandom && !map.allowed[b.kind - 1] && twoField)
            fail("colour " + std::to_string(b.kind) + " placed but not allowed");
    // The searches below index the grid by each bubble's cell, so they run only when all cells are
    // known to be valid.
    if (!errors.empty()) return errors;

    // Every bubble hangs from the ceiling.
    bool seen[17][kRows] = {};
    std::vector<std::pair<int, int>> stack;
    for (int c = 0; c < columnsInRow(map.layout, 0); ++c)
        if (grid[c][0]) stack.push_back({c, 0}), seen[c][0] = true;
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        stack.pop_back();
        std::pair<int, int> nb[6];
        neighbours(c, r, nb);
        for (auto [nc, nr] : nb)
            if (cellInField(map.layout, nc, nr) && grid[nc][nr] && !seen[nc][nr]) seen[nc][nr] = true, stack.push_back({nc, nr});
    }
    for (const auto& b : map.bubbles)
        if (!seen[b.col][b.row]) fail("bubble floats free at (" + std::to_string(b.col) + ", " + std::to_string(b.row) + ")");

    // Bubbles that never match but count must be droppable: no chain of unbreakable bubbles may tie
    // them to the ceiling.
    bool fixedTop[17][kRows] = {};
    // The second search passes through fixed kinds only, starting from those in row 0. A kStill
    // bubble in row 0 is therefore rejected, while one in row 1 passes if every fixed neighbour it
    // has is itself cut off from the ceiling by breakable bubbles.
    stack.clear();
    for (int c = 0; c < columnsInRow(map.layout, 0); ++c)
        if (isFixed(grid[c][0])) stack.push_back({c, 0}), fixedTop[c][0] = true;
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        stack.pop_back();
        std::pair<int, int> nb[6];
        neighbours(c, r, nb);
        for (auto [nc, nr] : nb)
            if (cellInField(map.layout, nc, nr) && isFixed(grid[nc][nr]) && !fixedTop[nc][nr])
                fixedTop[nc][nr] = true, stack.push_back({nc, nr});
    }
    for (const auto& b : map.bubbles)
        if ((b.kind == kPiercing || b.kind == kStill) && fixedTop[b.col][b.row])
            fail("undroppable bubble at (" + std::to_string(b.col) + ", " + std::to_string(b.row) + ")");

    // On two fields nothing stops a non-losing bubble from being pushed down, so each stands alone
    // among breakable bubbles: it reaches the bottom line only together with a bubble that loses.
    if (twoField) {
        // Looks at neighbours from both sides, so one touching pair gives two errors.
        for (const auto& b : map.bubbles) {
            if (!isFixed(b.kind)) continue;
            std::pair<int, int> nb[6];
            neighbours(b.col, b.row, nb);
            for (auto [nc, nr] : nb)
                if (cellInField(map.layout, nc, nr) && isFixed(grid[nc][nr]))
                    fail("unbreakable bubbles side by side at (" + std::to_string(b.col) + ", " + std::to_string(b.row) + ")");
        }
    }
    return errors;
}

// A random bubble can become any allowed colour, so those join the set: colours 1 and 2 placed,
// plus a random one with 2 and 3 allowed, make 3. A random entry in the script does not do this.
// The lowest row considers only bubbles that count for clearing.
MapStats mapStats(const StageMap& map) {
    MapStats s;
    std::set<int> colours;
    bool random = false;
    for (const auto& b : map.bubbles) {
        ++s.bubbles;
        if (b.kind >= 1 && b.kind <= 8) colours.insert(b.kind);
        if (b.kind == kRandom) random = true;
        if (countsForClear(b.kind)) s.lowestRow = std::max<int>(s.lowestRow, b.row);
        if (!isColour(b.kind)) ++s.specials;
    }
    if (random)
        for (int c = 0; c < 8; ++c)
            if (map.allowed[c]) colours.insert(c + 1);
    for (const auto& e : map.script)
        if (e.colour == kStar || e.colour == kPiercing) ++s.specials;
    s.colours = static_cast<int>(colours.size());
    return s;
}

}  // namespace stages
