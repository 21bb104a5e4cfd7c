// Families of stages: shapes made by rule rather than drawn, and the ways a shape is coloured.
#pragma once
#include <cstdint>
#include <string>

#include "stage_grid.h"

namespace stages {

// A small deterministic generator, the same on every machine and compiler.
struct Dice {
    std::uint64_t state;
    explicit Dice(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    std::uint64_t next();
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
};

// Half-cell coordinate across the field: even rows at 0, 2, 4 ..., odd rows at 1, 3, 5 ...
inline int halfX(int col, int row) { return 2 * col + row % 2; }
inline int widestHalfX(int layout) { return 2 * (layout == 0 ? 17 : 8) - 2; }

// The shape families; each hangs from the ceiling and reaches down to about row `depth`.
enum class Family { Stripes, Pyramid, Vee, Chandelier, Pillars, Lattice, Diamond, Blob, Waves, Rings, Twins };
const char* familyName(Family f);
Shape makeFamily(Family f, int layout, int depth, Dice& dice);

// How a shape's cells get their colour slots 'A'.. (the palette then picks the colours).
enum class Colouring { AsDrawn, Bands, Verticals, Diagonal, Clusters, MirroredClusters, Rings };
const char* colouringName(Colouring c);
// Recolours the cells with letter slots; `slots` is the number of colours. Cells that are not colour
// slots (stars, still bubbles ...) stay as they are.
void colourShape(Shape& shape, int layout, Colouring how, int slots, int clusterSize, Dice& dice);

// Keeps at most `limit` cells, dropping the lowest rows' outer cells first.
void trimShape(Shape& shape, int layout, std::size_t limit);
// Places a narrow-field shape on the wide field, shifted right by `colShift` cells.
Shape widen(const Shape& narrow, int colShift);

}  // namespace stages
