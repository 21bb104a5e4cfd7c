/*
 * Makes bubble shapes by rule and gives their cells colour letters. makeFamily chooses cells by a
 * formula or by random growth, sorts them, then removes duplicates and whatever does not hang from
 * row 0. colourShape rewrites the letters of such a shape, trimShape cuts it to a limit, and widen
 * moves it sideways. Random choices come from the Dice passed in, so a seed repeats its result
 * only while the number and order of draws stay the same. Positions are mostly compared in half
 * cells, because odd rows sit half a cell to the right.
 */
#include "stage_families.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace stages {

// The state advances by a fixed step with unsigned wrap-around and only a copy is scrambled, so
// the sequence depends on the seed alone.
std::uint64_t Dice::next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const char* familyName(Family f) {
    switch (f) {
    case Family::Stripes: return "stripes";
    case Family::Pyramid: return "pyramid";
    case Family::Vee: return "vee";
    case Family::Chandelier: return "chandelier";
    case Family::Pillars: return "pillars";
    case Family::Lattice: return "lattice";
    case Family::Diamond: return "diamond";
    case Family::Blob: return "blob";
    case Family::Waves: return "waves";
    case Family::Rings: return "rings";
    case Family::Twins: return "twins";
    }
    return "?";
}

const char* colouringName(Colouring c) {
    switch (c) {
    case Colouring::AsDrawn: return "drawn";
    case Colouring::Bands: return "bands";
    case Colouring::Verticals: return "verticals";
    case Colouring::Diagonal: return "diagonal";
    case Colouring::Clusters: return "clusters";
    case Colouring::MirroredClusters: return "mirrored clusters";
    case Colouring::Rings: return "rings";
    }
    return "?";
}

namespace {

// All cells of the layout's start field as (half-x, row) pairs, in reading order.
template <typename Keep>
Shape fieldCells(int layout, int depth, Keep keep) {
    Shape s;
    for (int r = 0; r <= std::min(depth, kRows - 1); ++r)
        for (int c = 0; c < columnsInRow(layout, r); ++c)
            if (keep(halfX(c, r), r)) s.push_back({c, r, 'A'});
    return s;
}

// Because of the half-cell stagger, the left upper neighbour keeps the column on odd rows and
// loses one on even rows: (3, 2) touches (2, 1) and (3, 1), while (3, 1) touches (3, 0) and (4,
// 0). Results may lie outside the field, so callers must check them or look them up.
void neighbourCells(int col, int row, std::pair<int, int> out[6]) {
    const int up = (row % 2) ? col : col - 1;
    out[0] = {col + 1, row};
    out[1] = {up + 1, row - 1};
    out[2] = {up, row - 1};
    out[3] = {col - 1, row};
    out[4] = {up, row + 1};
    out[5] = {up + 1, row + 1};
}

// Hexagonal distance between two cells, through cube coordinates of the offset rows.
int hexDistance(int c1, int r1, int c2, int r2) {
    auto cube = [](int c, int r, int& x, int& z) {
        // Takes out the stagger so that the largest coordinate difference is the number of steps.
        // From (3, 2) to (4, 1), x goes 2 to 4, z 2 to 1 and y -4 to -5, which gives 2.
        x = c - (r - (r & 1)) / 2;
        z = r;
    };
    int x1, z1, x2, z2;
    cube(c1, r1, x1, z1);
    cube(c2, r2, x2, z2);
    const int y1 = -x1 - z1, y2 = -x2 - z2;
    return std::max({std::abs(x1 - x2), std::abs(y1 - y2), std::abs(z1 - z2)});
}

// Removes the cells that do not hang from the ceiling.
void keepHanging(Shape& shape, int layout) {
    // Flood fill from the row 0 cells. A cell is marked when pushed, so it enters the stack once;
    // a shape with nothing in row 0 ends up empty.
    std::set<std::pair<int, int>> cells, seen;
    for (const auto& c : shape) cells.insert({c.col, c.row});
    std::vector<std::pair<int, int>> stack;
    for (const auto& c : shape)
        if (c.row == 0) stack.push_back({c.col, 0}), seen.insert({c.col, 0});
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        stack.pop_back();
        std::pair<int, int> nb[6];
        neighbourCells(c, r, nb);
        for (auto p : nb)
            if (cellInField(layout, p.first, p.second) && cells.count(p) && !seen.count(p)) seen.insert(p), stack.push_back(p);
    }
    std::erase_if(shape, [&](const ShapeCell& c) { return !seen.count({c.col, c.row}); });
}

}  // namespace

Shape makeFamily(Family f, int layout, int depth, Dice& dice) {
    const int w = widestHalfX(layout);
    const int mid = w / 2;
    Shape s;
    switch (f) {
    case Family::Stripes:
        s = fieldCells(layout, depth, [](int, int) { return true; });
        break;
    case Family::Pyramid: {
        // An upside-down triangle narrowing to a point at the bottom.
        const double step = static_cast<double>(mid) / (depth + 1);
        // The half-width would reach zero one row below depth. With mid 16 and depth 7 the step is
        // 2, so row 7 allows distances up to 2.5 and keeps the two cells at 15 and 17.
        s = fieldCells(layout, depth, [&](int hx, int r) { return std::abs(hx - mid) <= mid - step * r + 0.5; });
        break;
    }
    case Family::Vee: {
        // Two arms from the ceiling's corners meeting at the bottom, with a crossbar at the top.
        const double step = static_cast<double>(mid) / std::max(1, depth);
        const int thick = layout == 0 ? 3 : 2;
        s = fieldCells(layout, depth, [&](int hx, int r) {
            return r == 0 || std::abs(std::abs(hx - mid) - (mid - step * r)) <= thick;
        });
        break;
    }
    case Family::Chandelier: {
        // Chains hanging from a few hooks, each ending in a round cluster: cut a chain and it falls.
        const int hooks = layout == 0 ? dice.range(3, 4) : 2;
        const int blobRow = std::max(2, depth - 1);
        std::set<std::pair<int, int>> cells;
        for (int k = 0; k < hooks; ++k) {
            // Centres the hooks in equal sections: w = 32 and four hooks give 4, 12, 20 and 28.
            // Odd results drop by one, because row 0 has cells only at even half positions.
            int hx = (w * (2 * k + 1)) / (2 * hooks);
            if (hx % 2) --hx;
            const int centreCol = hx / 2 - (blobRow % 2 ? 0 : 0);
            for (int r = 0; r < blobRow; ++r) {
                int c = (hx - r % 2) / 2;
                cells.insert({c, r});
                if (r == 0) cells.insert({c + 1, r});
            }
            const int bc = (hx - blobRow % 2) / 2;
            for (int r = blobRow - 1; r <= blobRow + 1; ++r)
                for (int c = 0; c < columnsInRow(layout, r); ++c)
                    if (r < kRows && hexDistance(c, r, bc, blobRow) <= 1) cells.insert({c, r});
            (void)centreCol;
        }
        for (auto [c, r] : cells)
            if (cellInField(layout, c, r)) s.push_back({c, r, 'A'});
        break;
    }
    case Family::Pillars: {
        // Columns of different lengths, mirrored about the middle, joined along the ceiling.
        int length[8];
        for (int& len : length) len = dice.range(std::max(1, depth / 2), depth);
        s = fieldCells(layout, depth, [&](int hx, int r) {
            const int away = std::abs(hx - mid);
            if (r == 0) return true;
            // Within one row the distances from the middle are all odd or all even, so both
            // remainders are needed to open a one-cell gap in every row: odd distances lose 3, 9
            // and 15, even ones 4, 10 and 16.
            if (away % 6 == 3 || away % 6 == 4) return false;
            return r <= length[std::min(7, (away + 2) / 6)];
        });
        break;
    }
    case Family::Lattice: {
        // A net: full rows with a regular pattern of holes.
        const int period = dice.range(0, 1) ? 6 : 8;
        // The sum is even in every row, so period 6 removes every third cell and period 8 every
        // fourth. With period 6 the holes are at 0, 6, 12 in row 2 and at 3, 9, 15 in row 3.
        s = fieldCells(layout, depth, [&](int hx, int r) { return r < 2 || ((hx + 3 * r) % period) != 0; });
        break;
    }
    case Family::Diamond: {
        // A stem from the ceiling holding a diamond: cut the stem for a big drop.
        const int radius = std::max(2, std::min(layout == 0 ? 4 : 3, (depth - 1) / 2));
        // If kRows leaves room, the body starts at least one row below the ceiling. On the wide
        // field depth 9 gives radius 4 and centre row 5, so the body spans rows 1 to 9, and the
        // stem reaches into its top row.
        const int centreRow = std::min(kRows - 1 - radius, std::max(radius + 1, depth - radius));
        const int centreCol = (mid - centreRow % 2) / 2;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < columnsInRow(layout, r); ++c) {
                const bool stem = r < centreRow - radius + 1 && std::abs(halfX(c, r) - mid) <= 1;
                const bool body = hexDistance(c, r, centreCol, centreRow) <= radius;
                const bool cap = r == 0 && std::abs(halfX(c, r) - mid) <= 4;
                if (stem || body || cap) s.push_back({c, r, 'A'});
            }
        break;
    }
    case Family::Blob: {
        // A mirrored shape grown at random from the ceiling's middle.
        std::set<std::pair<int, int>> cells;
        const int target = layout == 0 ? 40 + 8 * depth : 14 + 4 * depth;
        std::vector<std::pair<int, int>> frontier;
        for (int c = 0; c < columnsInRow(layout, 0); ++c)
            if (std::abs(halfX(c, 0) - mid) <= (layout == 0 ? 8 : 4)) cells.insert({c, 0}), frontier.push_back({c, 0});
        int guard = 0;
        // The mirroring below roughly doubles the left half, so growth stops near half the target:
        // 44 cells for a target of 80. Failed tries count towards the guard, which ends the loop
        // when a shallow depth has no room, leaving a smaller blob.
        while (static_cast<int>(cells.size()) < target / 2 + 4 && guard++ < 4000) {
            auto [c, r] = frontier[dice.below(static_cast<int>(frontier.size()))];
            std::pair<int, int> nb[6];
            neighbourCells(c, r, nb);
            auto p = nb[dice.below(6)];
            if (!cellInField(layout, p.first, p.second) || p.second > depth) continue;
            if (halfX(p.first, p.second) > mid) continue;  // grow the left half only
            if (cells.insert(p).second) frontier.push_back(p);
        }
        for (auto [c, r] : cells) {
            s.push_back({c, r, 'A'});
            // w is even, so the mirrored position has the right parity for the same row. A cell on
            // the middle line maps to itself and is skipped; the starting cells lie on both sides
            // and give duplicates, which are removed below.
            const int mhx = w - halfX(c, r);
            const int mc = (mhx - r % 2) / 2;
            if (mhx != halfX(c, r)) s.push_back({mc, r, 'A'});
        }
        break;
    }
    case Family::Waves: {
        // The lower edge waves across the field.
        const double phase = dice.below(628) / 100.0;
        const double freq = (layout == 0 ? 0.35 : 0.7) + dice.below(20) / 100.0;
        s = fieldCells(layout, depth, [&](int hx, int r) {
            // The edge swings between depth - 3 and depth, so a depth below 3 can leave gaps even
            // in row 0.
            const double edge = depth - 1.5 + 1.5 * std::sin(hx * freq + phase);
            return r <= edge + 0.5;
        });
        break;
    }
    case Family::Rings: {
        // A hollow hexagon hanging from the ceiling by short chains.
        const int radius = std::max(2, std::min(layout == 0 ? 4 : 3, depth / 2));
        const int centreRow = std::min(kRows - 1 - radius, radius + 1 + (depth > 2 * radius + 2 ? 1 : 0));
        const int centreCol = (mid - centreRow % 2) / 2;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < columnsInRow(layout, r); ++c) {
                const int d = hexDistance(c, r, centreCol, centreRow);
                const bool ring = d == radius || d == radius - 1 || d == 0;
                const bool hang = r < centreRow - radius + 1 && (std::abs(halfX(c, r) - mid) == 2 * radius ||
                                                                 std::abs(halfX(c, r) - mid) <= 1);
                const bool top = r == 0;
                if ((ring && d <= radius) || hang || top) s.push_back({c, r, 'A'});
            }
        break;
    }
    case Family::Twins:
        break;  // built from figures by the catalogue
    }
    // unique compares adjacent entries only, so the sort must come first. The order also decides
    // which cell an index drawn in colourShape refers to.
    std::sort(s.begin(), s.end(), [](const ShapeCell& a, const ShapeCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    s.erase(std::unique(s.begin(), s.end(), [](const ShapeCell& a, const ShapeCell& b) {
                return a.row == b.row && a.col == b.col;
            }),
            s.end());
    keepHanging(s, layout);
    return s;
}

void colourShape(Shape& shape, int layout, Colouring how, int slots, int clusterSize, Dice& dice) {
    const int w = widestHalfX(layout);
    // Wraps any integer into the palette, negative ones too: with 4 slots, 5 gives 'B' and -1
    // gives 'D'. slots must be at least 1.
    auto slotOf = [&](int k) { return static_cast<char>('A' + ((k % slots) + slots) % slots); };
    if (how == Colouring::AsDrawn) {
        for (auto& c : shape)
            if (isSlot(c.symbol)) c.symbol = slotOf(c.symbol - 'A');
        return;
    }
    if (how == Colouring::Clusters || how == Colouring::MirroredClusters) {
        const bool mirror = how == Colouring::MirroredClusters;
        std::map<std::pair<int, int>, int> index;
        for (int i = 0; i < static_cast<int>(shape.size()); ++i) index[{shape[i].col, shape[i].row}] = i;
        std::vector<int> cluster(shape.size(), -1);
        auto mirrorOf = [&](int i) {
            const int mhx = w - halfX(shape[i].col, shape[i].row);
            auto it = index.find({(mhx - shape[i].row % 2) / 2, shape[i].row});
            return it == index.end() ? -1 : it->second;
        };
        int clusters = 0;
        std::vector<int> order(shape.size());
        for (int i = 0; i < static_cast<int>(order.size()); ++i) order[i] = i;
        for (int i = static_cast<int>(order.size()) - 1; i > 0; --i) std::swap(order[i], order[dice.below(i + 1)]);
        for (int start : order) {
            if (cluster[start] >= 0 || !isSlot(shape[start].symbol)) continue;
            if (mirror && halfX(shape[start].col, shape[start].row) > w / 2) continue;
            const int id = clusters++;
            const int size = dice.range(1, clusterSize);
            std::vector<int> members{start};
            cluster[start] = id;
            // Grows from a random member in a random direction. A try that meets a gap, a taken
            // cell or a non-slot is lost, so the cluster may stay below size.
            for (int tries = 0; static_cast<int>(members.size()) < size && tries < 20; ++tries) {
                const int from = members[dice.below(static_cast<int>(members.size()))];
                std::pair<int, int> nb[6];
                neighbourCells(shape[from].col, shape[from].row, nb);
                auto it = index.find(nb[dice.below(6)]);
                if (it == index.end() || cluster[it->second] >= 0 || !isSlot(shape[it->second].symbol)) continue;
                if (mirror && halfX(shape[it->second].col, shape[it->second].row) > w / 2) continue;
                cluster[it->second] = id;
                members.push_back(it->second);
            }
        }
        // By now the slot cells of the left half and middle line have clusters. A right-half cell
        // takes the id, and so the colour, of its mirror image, or becomes its own cluster if
        // there is no usable partner. That can raise the cluster count, so it must precede the
        // sizing of colour.
        if (mirror)
            for (int i = 0; i < static_cast<int>(shape.size()); ++i)
                if (cluster[i] < 0 && isSlot(shape[i].symbol)) {
                    const int m = mirrorOf(i);
                    cluster[i] = m >= 0 && cluster[m] >= 0 ? cluster[m] : clusters++;
                }
        // Colour the clusters so that touching clusters differ where the palette allows it.
        std::vector<int> colour(clusters, -1);
        std::vector<int> used(slots, 0);
        for (int id = 0; id < clusters; ++id) {
            // Holds the colours of touching clusters coloured so far. Those with a higher id are
            // still -1 and will consider this cluster in their turn.
            std::set<int> banned;
            for (int i = 0; i < static_cast<int>(shape.size()); ++i) {
                if (cluster[i] != id) continue;
                std::pair<int, int> nb[6];
                neighbourCells(shape[i].col, shape[i].row, nb);
                for (auto p : nb) {
                    auto it = index.find(p);
                    if (it != index.end() && cluster[it->second] >= 0 && cluster[it->second] != id &&
                        colour[cluster[it->second]] >= 0)
                        banned.insert(colour[cluster[it->second]]);
                }
            }
            int best = -1;
            for (int k = 0; k < slots; ++k) {
                const int cand = (k + dice.below(slots)) % slots;
                if (banned.count(cand)) continue;
                if (best < 0 || used[cand] < used[best]) best = cand;
            }
            if (best < 0) best = dice.below(slots);
            colour[id] = best;
            ++used[best];
        }
        for (int i = 0; i < static_cast<int>(shape.size()); ++i)
            if (cluster[i] >= 0) shape[i].symbol = slotOf(colour[cluster[i]]);
        return;
    }
    int cr = 0, cc = 0;
    if (how == Colouring::Rings) {
        int lowest = 0;
        for (const auto& c : shape) lowest = std::max(lowest, c.row);
        cr = lowest / 2;
        cc = (w / 2 - cr % 2) / 2;
    }
    const int band = dice.range(1, 2);
    const int offset = dice.below(slots);
    for (auto& c : shape) {
        if (!isSlot(c.symbol)) continue;
        const int hx = halfX(c.col, c.row);
        int k = 0;
        switch (how) {
        case Colouring::Bands: k = c.row / band; break;
        case Colouring::Verticals: k = std::abs(hx - w / 2 + 1) / (2 * band + 1); break;
        // A step down to the left adds 1 to the sum, a step down to the right adds 3, so stripes
        // lean to the left. With band 1, row 0 at 8, row 1 at 7 and row 2 at 6 all give 2.
        case Colouring::Diagonal: k = (hx + 2 * c.row) / (2 * band + 2); break;
        case Colouring::Rings: k = hexDistance(c.col, c.row, cc, cr); break;
        default: break;
        }
        c.symbol = slotOf(k + offset);
    }
}

void trimShape(Shape& shape, int layout, std::size_t limit) {
    const int mid = widestHalfX(layout) / 2;
    while (shape.size() > limit) {
        // The distance from the middle is at most 16, so the weight of 100 makes the row decide
        // first: a cell beside the middle in row 5 scores 501, the edge of row 4 only 416.
        auto worst = std::max_element(shape.begin(), shape.end(), [&](const ShapeCell& a, const ShapeCell& b) {
            const int ka = a.row * 100 + std::abs(halfX(a.col, a.row) - mid);
            const int kb = b.row * 100 + std::abs(halfX(b.col, b.row) - mid);
            return ka < kb;
        });
        shape.erase(worst);
    }
    // Removed cells may have held others up, so the result can end below the limit.
    keepHanging(shape, layout);
}

// Rows are unchanged, so neighbours stay neighbours. Columns are not checked: a full 8-cell row
// fits the 17-cell one for shifts 0 to 9.
Shape widen(const Shape& narrow, int colShift) {
    Shape s = narrow;
    for (auto& c : s) c.col = static_cast<int>(c.col + colShift);
    return s;
}

}  // namespace stages
