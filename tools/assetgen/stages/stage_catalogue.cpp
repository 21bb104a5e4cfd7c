/*
 * Designs the stage maps in code and keeps them as one list, built on the first call of
 * catalogue(). A design starts as a shape of symbol cells, from a figure, a family or hand-drawn
 * rows; it is coloured where needed, given special bubbles, and turned into a map by toMap. Puzzle
 * and versus stages try up to 60 seeds until checkMap has no complaint. Seeds come from fixed
 * numbers, so the order and count of dice draws shape the result: one more draw changes what
 * follows it in that attempt. A stage that cannot be made ends the program.
 */
#include "stage_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "stage_families.h"
#include "stage_figures.h"
#include "stage_grid.h"
#include "stage_pictures.h"

namespace stages {

namespace {

// The route row (round 1..6) a route node belongs to.
int roundOfNode(int node) {
    // Round r holds r + 1 nodes, so the rounds end at nodes 2, 5, 9, 14, 20 and 27; node 12 falls
    // in round 4.
    if (node <= 2) return 1;
    if (node <= 5) return 2;
    if (node <= 9) return 3;
    if (node <= 14) return 4;
    if (node <= 20) return 5;
    return 6;
}

struct PuzzlePlan {
    int round;       // 1..6
    int stage;       // 0..4 within the round
    int colours;     // palette size
    int depth;       // the lowest row the design reaches
    int clusterSize; // the largest group of one colour the colouring makes
    // Each of the first four flags turns on one kind of special cell in the shape; the two script
    // flags add entries to the map's script instead.
    bool stars, still, light, ornaments, scriptStar, scriptPierce;
    bool extraShots; // the stage gets four more shots between ceiling drops
};

// The pressure of a puzzle stage: each round more colours, lower rows, smaller groups and more kinds
// of bubble than the one before; the fifth stage of a round leans on the next one.
PuzzlePlan planFor(int round, int stage, int course) {
    PuzzlePlan p{};
    p.round = round;
    p.stage = stage;
    // The third course is one colour and one row harder throughout.
    const int hard = course == 3 ? 1 : 0;
    static const int colours[6] = {3, 4, 4, 5, 5, 6};
    static const int depth[6] = {3, 4, 5, 5, 6, 6};
    // The cap is the size of the palette. The hardest case just meets it: round 6, stage 4, course
    // 3 gives 6 + 1 + 1 = 8.
    p.colours = std::min(8, colours[round - 1] + (stage == 4 ? 1 : 0) + hard);
    // Depth steps up at the fourth stage already, one stage before the extra colour does.
    p.depth = std::min(8, depth[round - 1] + (stage >= 3 ? 1 : 0) + hard);
    p.clusterSize = round <= 2 ? 4 : (round <= 4 ? 3 : 2);
    p.stars = round >= 3;
    p.still = round >= 4;
    p.light = round >= 5;
    p.ornaments = round >= 6;
    p.scriptStar = round >= 3;
    p.scriptPierce = round >= 5;
    return p;
}

// Round 1 draws from the early list, rounds 2 and 3 from the middle one, later rounds from the
// late one. The limits passed to the dice must follow the list lengths.
Colouring colouringFor(int round, Dice& dice) {
    static const Colouring early[] = {Colouring::Bands, Colouring::Verticals, Colouring::Rings, Colouring::Diagonal};
    static const Colouring middle[] = {Colouring::Diagonal, Colouring::Clusters, Colouring::MirroredClusters,
                                       Colouring::Rings};
    static const Colouring late[] = {Colouring::Clusters, Colouring::MirroredClusters};
    if (round <= 1) return early[dice.below(4)];
    if (round <= 3) return middle[dice.below(4)];
    return late[dice.below(2)];
}

// A Fisher-Yates shuffle of the eight colour kinds. A stage with fewer colours uses only the front
// of the list, so the shuffle also decides which colours appear.
std::vector<int> shuffledPalette(Dice& dice) {
    std::vector<int> p{1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 7; i > 0; --i) std::swap(p[i], p[dice.below(i + 1)]);
    return p;
}

// Puts `count` cells of `symbol` on colour cells chosen at random from rows `minRow` and below.
void sprinkle(Shape& shape, char symbol, int count, int minRow, Dice& dice) {
    // Holds indices into the shape, which stay valid because cells are changed in place and none
    // is added or removed here.
    std::vector<int> spots;
    for (int i = 0; i < static_cast<int>(shape.size()); ++i)
        if (isSlot(shape[i].symbol) && shape[i].row >= minRow) spots.push_back(i);
    // Ends early when the colour cells run out, so a small shape may get fewer than `count`.
    for (int k = 0; k < count && !spots.empty(); ++k) {
        const int pick = dice.below(static_cast<int>(spots.size()));
        shape[spots[pick]].symbol = symbol;
        // A used cell leaves the list, so no cell is picked twice.
        spots.erase(spots.begin() + pick);
    }
}

// Ornaments on the ceiling row, in mirrored pairs.
void hangOrnaments(Shape& shape, int layout, int pairs, Dice& dice) {
    // Positions are in half cells. Only the left half is collected, and the strict comparison
    // leaves out a centre cell, which would be its own mirror.
    const int w = widestHalfX(layout);
    std::vector<int> top;
    for (int i = 0; i < static_cast<int>(shape.size()); ++i)
        if (shape[i].row == 0 && isSlot(shape[i].symbol) && halfX(shape[i].col, 0) < w / 2) top.push_back(i);
    for (int k = 0; k < pairs && !top.empty(); ++k) {
        const int pick = dice.below(static_cast<int>(top.size()));
        const int i = top[pick];
        top.erase(top.begin() + pick);
        const char ornament = static_cast<char>('a' + dice.below(7));
        shape[i].symbol = ornament;
        // With a width of 32, a cell at half position 6 has its mirror in column (32 - 6) / 2 =
        // 13.
        const int mirrorCol = (w - halfX(shape[i].col, 0)) / 2;
        // The mirror cell is overwritten whatever it held; if the shape has no cell there, the
        // ornament hangs alone.
        for (auto& c : shape)
            if (c.row == 0 && c.col == mirrorCol) c.symbol = ornament;
    }
}

// `colours` must be at least 1 and no larger than the palette.
StageMap toMap(const Shape& shape, int layout, const std::vector<int>& palette, int colours) {
    StageMap m;
    m.layout = static_cast<std::int16_t>(layout);
    int slots[8];
    // Slots beyond the colour count wrap round, so a figure drawn with more letters than the stage
    // has colours still gets valid ones: with 4 colours, slot 4 repeats palette[0].
    for (int i = 0; i < 8; ++i) slots[i] = palette[i % colours];
    for (const auto& c : shape) {
        const int kind = symbolKind(c.symbol, slots);
        // Kind 0 places no bubble.
        if (kind == 0) continue;
        m.bubbles.push_back({static_cast<std::int16_t>(kind), static_cast<std::int16_t>(c.col), static_cast<std::int16_t>(c.row)});
        // Only colours that really occur in the map are marked; special kinds fall outside 1..8
        // and would overrun the array.
        if (kind >= 1 && kind <= 8) m.allowed[kind - 1] = true;
    }
    return m;
}

// Being noreturn lets the stage builders end on this call without returning an entry.
[[noreturn]] void giveUp(const std::string& what, const std::vector<std::string>& why) {
    std::fprintf(stderr, "stage design %s keeps no rule set:\n", what.c_str());
    for (const auto& w : why) std::fprintf(stderr, "  %s\n", w.c_str());
    std::exit(1);
}

// Figures are parsed for layout 1, the narrow field; the wide field needs widen() on the result.
Shape figureShape(const Figure& f) { return parseGrid(1, f.rows, f.name); }

// One puzzle stage of a set. `salt` keeps the sets of the two game modes apart.
CatalogueEntry puzzleStage(int number, int node, int stage, int course, int salt) {
    const int round = course == 1 ? 1 : roundOfNode(node);
    PuzzlePlan plan = planFor(round, stage, course);
    // The short course keeps round 1's plan but sets its own steps: a fourth colour from stage 3,
    // a fourth row from stage 2.
    if (course == 1) {
        plan.colours = 3 + (stage >= 3 ? 1 : 0);
        plan.depth = 3 + (stage >= 2 ? 1 : 0);
    }
    // Both numbers lie in the third course, round 6: 502 is node 21, stage 2, and 530 is node 27,
    // stage 0. Their plans go from 7 colours and depth 7 to 8 and 8.
    plan.extraShots = number == 502 || number == 530;
    if (plan.extraShots) {
        plan.colours = std::min(8, plan.colours + 1);
        plan.depth = std::min(8, plan.depth + 1);
    }
    static const Family families[] = {Family::Stripes, Family::Pyramid, Family::Vee,   Family::Chandelier,
                                      Family::Pillars, Family::Lattice, Family::Diamond, Family::Blob,
                                      Family::Waves,   Family::Rings,   Family::Twins};
    const auto& figures = narrowFigures();
    for (int attempt = 0; attempt < 60; ++attempt) {
        // Adding the attempt gives each retry a fresh but repeatable sequence.
        Dice dice(static_cast<std::uint64_t>(number) * 7919u + static_cast<std::uint64_t>(salt) * 104729u + attempt);
        // Pick a design: a figure (on the narrow field, or two of them side by side on the wide one)
        // or a family.
        Shape shape;
        int layout = 0;
        std::string design;
        Colouring colouring = colouringFor(round, dice);
        // Values 0 to 2 give one narrow figure, 3 a pair of figures, 4 to 13 a family.
        // Neighbouring stages get neighbouring values, and a retry moves on to the next, so a
        // stage is not stuck with a design that fails. Node 2, stage 4, salt 0 gives 14 % 14 = 0,
        // a figure.
        const int choice = (node * 5 + stage + salt + attempt) % 14;
        if (choice < 3) {
            std::vector<const Figure*> fit;
            for (const auto& f : figures)
                if (f.minRound <= round) fit.push_back(&f);
            // At least one figure must have a minRound of 1, or round 1 would have nothing to
            // choose from.
            const Figure& f = *fit[dice.below(static_cast<int>(fit.size()))];
            shape = figureShape(f);
            design = f.name;
            layout = 1;
            // The second draw happens only in rounds 1 and 2, because the test stops at the round.
            if (round <= 2 && dice.below(2)) colouring = Colouring::AsDrawn;
        } else if (choice == 3) {
            std::vector<const Figure*> fit;
            for (const auto& f : figures)
                if (f.minRound <= round) fit.push_back(&f);
            const Figure& a = *fit[dice.below(static_cast<int>(fit.size()))];
            const Figure& b = *fit[dice.below(static_cast<int>(fit.size()))];
            // The offsets 0 and 9 put the two figures in the left and right parts of the 17-column
            // ceiling row.
            shape = widen(figureShape(a), 0);
            for (const auto& c : widen(figureShape(b), 9)) shape.push_back(c);
            // A bar along the ceiling ties the pair together.
            std::set<int> topCols;
            // Collects the occupied ceiling columns, so the bar fills gaps only and no cell is
            // laid twice.
            for (const auto& c : shape)
                if (c.row == 0) topCols.insert(c.col);
            for (int col = 0; col < 17; ++col)
                if (!topCols.count(col)) shape.push_back({col, 0, 'A'});
            design = std::string("twin ") + a.name + "+" + b.name;
            layout = 0;
            colouring = round <= 2 ? Colouring::AsDrawn : colouring;
        } else {
            // The extra 0 to 2 loosens the tie between stage and family: choice 13 with a draw of
            // 1 gives 14 % 10 = 4, Pillars.
            const Family fam = families[(choice + dice.below(3)) % 10];
            layout = dice.below(3) == 0 ? 1 : 0;
            // One narrow design in three goes a row deeper than planned, up to 9.
            const int depth = layout == 1 ? std::min(9, plan.depth + 1) : plan.depth;
            shape = makeFamily(fam, layout, depth, dice);
            design = familyName(fam);
        }
        colourShape(shape, layout, colouring, plan.colours, plan.clusterSize, dice);
        design += std::string(" / ") + colouringName(colouring);
        // Trimming comes before the size and depth tests, so these judge the cells that remain.
        trimShape(shape, layout, kMaxBubbles);
        if (shape.size() < 12) continue;
        int lowest = 0;
        // With a planned depth of 5, a lowest row from 2 to 7 is accepted.
        for (const auto& c : shape) lowest = std::max(lowest, c.row);
        // Figures are drawn to their own depth; the pressure plan limits how low a stage may reach.
        if (lowest > plan.depth + 2 || lowest < plan.depth - 3) continue;

        // Special cells replace colour cells, so they come after the colouring. Their first rows,
        // 1, 2 and 3, keep them off the ceiling.
        if (plan.stars) sprinkle(shape, '*', round == 3 ? 2 : 1, 1, dice);
        // One cell in round 4, two in round 5, three in round 6.
        if (plan.still) sprinkle(shape, '#', std::min(3, round - 3), 2, dice);
        if (plan.light) sprinkle(shape, '%', 1 + dice.below(2), 3, dice);
        if (plan.ornaments) hangOrnaments(shape, layout, 1 + dice.below(2), dice);

        const auto palette = shuffledPalette(dice);
        StageMap map = toMap(shape, layout, palette, plan.colours);
        map.background = static_cast<std::int16_t>(kRoundBackground[round - 1]);
        map.frame = static_cast<std::int16_t>(layout == 0 ? kFrameWide : kFrameNarrow);
        map.music = static_cast<std::int16_t>(course == 1 ? kShortCourseMusic
                                              : node == 27 ? kFinalNodeMusic
                                                           : kRoundMusic[round - 1]);
        // The star's number runs from 6 to 10 over the five stages and the piercing one's from 11
        // to 15, so the two never meet.
        if (plan.scriptStar) map.script.push_back({kStar, static_cast<std::int16_t>(6 + stage)});
        if (plan.scriptPierce) map.script.push_back({kPiercing, static_cast<std::int16_t>(11 + stage)});
        // checkMap returns its complaints; any at all sends the stage to the next attempt.
        if (!checkMap(map, MapUse::Puzzle, false).empty()) continue;

        CatalogueEntry e;
        e.dir = "MAP";
        e.number = number;
        e.map = std::move(map);
        e.use = MapUse::Puzzle;
        e.set = course == 0 ? "GM1" : "GM2-" + std::to_string(course);
        e.round = round;
        e.design = design;
        return e;
    }
    giveUp("MAP " + std::to_string(number), {"no attempt fits the plan"});
}

// Two-field rounds: the same field for both players, so every map is fair by being shared.
CatalogueEntry versusStage(const std::string& dir, int number, int step, int steps, bool kind15, int salt,
                           const std::string& set) {
    // Integer division makes the steps: of 16, steps 0 to 5 have 4 colours, 6 to 10 have 5, and 11
    // to 15 have 6.
    const int colours = 4 + (step * 3) / std::max(1, steps);           // 4 .. 6 (7 at the very end)
    const int depth = 3 + (step * 4) / std::max(1, steps);             // 3 .. 6
    static const Family families[] = {Family::Stripes, Family::Pyramid, Family::Waves, Family::Lattice,
                                      Family::Pillars, Family::Blob,    Family::Vee,   Family::Diamond};
    for (int attempt = 0; attempt < 60; ++attempt) {
        Dice dice(static_cast<std::uint64_t>(number) * 6151u + static_cast<std::uint64_t>(salt) * 3571u + attempt);
        // A retry takes the next family as well as a new seed.
        const Family fam = families[(step + attempt) % 8];
        Shape shape = makeFamily(fam, 2, depth, dice);
        // Of 16 steps, the first 5 are diagonal and the first 8 use groups of 3.
        colourShape(shape, 2, step < steps / 3 ? Colouring::Diagonal : Colouring::MirroredClusters, colours,
                    step < steps / 2 ? 3 : 2, dice);
        if (shape.size() < 14) continue;
        if (kind15 && step % 3 == 1) {
            // A few lone ornaments among breakable bubbles.
            for (int k = 0; k < 2; ++k) {
                const int i = dice.below(static_cast<int>(shape.size()));
                // A pick outside rows 1 to 3 is dropped, not redrawn, and both may hit one cell,
                // so a stage gets from none to two ornaments.
                if (shape[i].row >= 1 && shape[i].row <= 3) shape[i].symbol = 'a';
            }
        }
        const auto palette = shuffledPalette(dice);
        StageMap map = toMap(shape, 2, palette, colours);
        map.background = static_cast<std::int16_t>(kVersusBackground[(number + salt) % 6]);
        map.frame = kFrameTwoFields;
        map.music = static_cast<std::int16_t>(kVersusMusic[(number + salt) % 4]);
        // Any directory other than VS is checked by the rules for play against the computer.
        const MapUse use = dir == "VS" ? MapUse::Versus : MapUse::VersusCpu;
        if (!checkMap(map, use, kind15).empty()) continue;
        CatalogueEntry e;
        e.dir = dir;
        e.number = number;
        e.map = std::move(map);
        e.use = use;
        e.allowsKind15 = kind15;
        e.set = set;
        e.round = step + 1;
        e.design = std::string(familyName(fam));
        return e;
    }
    giveUp(dir + " " + std::to_string(number), {"no attempt fits the plan"});
}

// The palette's length is the colour count here. Background, frame, music and script are left for
// the caller to set.
CatalogueEntry drawnStage(const std::string& dir, int number, MapUse use, int layout, const std::vector<std::string>& rows,
                          const std::vector<int>& palette, const char* name) {
    CatalogueEntry e;
    e.dir = dir;
    e.number = number;
    e.use = use;
    e.set = "DEMO";
    e.design = name;
    Shape shape = parseGrid(layout, rows, name);
    e.map = toMap(shape, layout, palette, static_cast<int>(palette.size()));
    return e;
}

std::vector<CatalogueEntry> build() {
    // Directory and number name the file, so number ranges must not overlap. MAP uses 0 to 134,
    // 135, 136 and 137, 150 to 154, 200 to 334 and 400 to 534.
    std::vector<CatalogueEntry> all;
    // Game Mode 1: nodes 1..27, five stages each.
    for (int node = 1; node <= 27; ++node)
        for (int s = 0; s < 5; ++s) all.push_back(puzzleStage((node - 1) * 5 + s, node, s, 0, 0));

    // The demonstration: a full, colourful field that lasts.
    {
        Dice dice(135);
        Shape shape = makeFamily(Family::Waves, 0, 6, dice);
        colourShape(shape, 0, Colouring::MirroredClusters, 6, 3, dice);
        trimShape(shape, 0, 120);
        StageMap m = toMap(shape, 0, {2, 5, 1, 4, 7, 3}, 6);
        m.background = kRoundBackground[0];
        m.frame = kFrameWide;
        m.music = kRoundMusic[0];
        CatalogueEntry e;
        e.dir = "MAP";
        e.number = 135;
        e.map = m;
        e.set = "DEMO";
        e.design = "waves / mirrored clusters";
        all.push_back(e);
    }
    // The how-to-play stages: every scripted shot of the lesson pops or drops, the second stage
    // clears with its last shot.
    {
        auto e = drawnStage("MAP", 136, MapUse::HowToPlay, 2,
                            {
                                "D D D D C C C C",
                                " D D D . C C C",
                                ". . B B B B . .",
                                " . . A A A . .",
                            },
                            {1, 3, 4, 2}, "lesson one");
        e.map.background = kRoundBackground[0];
        e.map.frame = kFrameLesson;
        e.map.music = kShortCourseMusic;
        // The first number of each pair is a bubble kind, so a change of palette needs a matching
        // change here.
        e.map.script = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {1, -1}};
        all.push_back(e);
    }
    {
        auto e = drawnStage("MAP", 137, MapUse::HowToPlay, 2,
                            {
                                "E E D D C C B B",
                                " E D D C C B B",
                                "A A . . . . . .",
                            },
                            {5, 6, 1, 3, 2}, "lesson two");
        e.map.background = kRoundBackground[1];
        e.map.frame = kFrameLesson;
        e.map.music = kShortCourseMusic;
        e.map.script = {{5, 1}, {6, 2}, {1, 3}, {3, 4}, {2, 5}, {2, -1}};
        all.push_back(e);
    }
    // Game Mode 2: the short course, then the two long courses with sets of their own.
    for (int s = 0; s < 5; ++s) all.push_back(puzzleStage(150 + s, 1, s, 1, 11));
    // Node 5, stage 2 of this course is map 200 + 4 * 5 + 2 = 222.
    for (int node = 1; node <= 27; ++node)
        for (int s = 0; s < 5; ++s) all.push_back(puzzleStage(200 + (node - 1) * 5 + s, node, s, 2, 23));
    for (int node = 1; node <= 27; ++node)
        for (int s = 0; s < 5; ++s) all.push_back(puzzleStage(400 + (node - 1) * 5 + s, node, s, 3, 37));

    // Two players: map 0 every round of the first two courses, freshly coloured each round.
    {
        Dice dice(7);
        Shape shape = makeFamily(Family::Waves, 2, 4, dice);
        for (auto& c : shape) c.symbol = '?';
        StageMap m = toMap(shape, 2, {1, 2, 3, 4, 5}, 5);
        // toMap marks only colours it places, and here every cell is '?', so the five colours are
        // allowed by hand.
        for (int c = 0; c < 5; ++c) m.allowed[c] = true;
        m.background = kVersusBackground[0];
        m.frame = kFrameTwoFields;
        m.music = kVersusMusic[0];
        CatalogueEntry e;
        e.dir = "VS";
        e.number = 0;
        e.map = m;
        e.use = MapUse::Versus;
        e.set = "VS";
        e.design = "waves / random colours";
        all.push_back(e);
    }
    for (int k = 1; k <= 16; ++k) all.push_back(versusStage("VS", k, k - 1, 16, false, 1, "VS"));
    for (int k = 101; k <= 132; ++k) all.push_back(versusStage("VS", k, k - 101, 32, true, 2, "VS"));
    // Against the computer: the long course, the short course, and the long course of Game Mode 2.
    for (int k = 1; k <= 12; ++k) all.push_back(versusStage("COM", k, k - 1, 12, false, 3, "COM"));
    // Three maps on a scale of six steps stay in its easier half: they end at 5 colours and depth
    // 4.
    for (int k = 13; k <= 15; ++k) all.push_back(versusStage("COM", k, k - 13, 6, false, 4, "COM"));
    for (int k = 101; k <= 112; ++k) all.push_back(versusStage("COM", k, k - 101, 12, true, 5, "COM"));

    // The demonstration, the lessons and VS map 0 had no check while being built; this pass covers
    // them and tests the others again.
    for (const auto& e : all) {
        const auto why = checkMap(e.map, e.use, e.allowsKind15);
        if (!why.empty()) giveUp(e.dir + " " + std::to_string(e.number), why);
    }
    return all;
}

}  // namespace

const std::vector<CatalogueEntry>& catalogue() {
    // Built once and kept until the program ends, so references into the list stay valid.
    static const std::vector<CatalogueEntry> all = build();
    return all;
}

}  // namespace stages
