#include "play/character_frames.h"

#include "platform/clock.h"
#include "play/moods.h"

namespace {

enum class Form { Single, Cycle, List, Timed, Once };

// d is how many counts a picture stays and n how many pictures there are. Cycle and List divide by
// both, so neither may be 0 there.
struct Rule {
    Form form;
    int base;
    int d;
    int n;
    int top;               // Timed: the timer value the sequence starts from
    const int* list;       // List: offsets added to base
    int dx;
};

// The picture range each character's assets load; its poses never leave it.
constexpr int kRange[16][2] = {
    {1017, 1055}, {1056, 1094}, {1095, 1129}, {1130, 1176}, {1177, 1213}, {1214, 1244}, {1245, 1285}, {1558, 1590},
    {1328, 1357}, {1358, 1461}, {1462, 1505}, {1506, 1557}, {1286, 1327}, {1591, 1612}, {1613, 1652}, {1665, 1725},
};

// The lists hold offsets from a mood's first picture, except kListG, which holds whole picture
// numbers.
constexpr int kListA[20] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 3, 2};
constexpr int kListB[24] = {0, 1, 2, 3, 4, 5, 5, 4, 3, 3, 4, 5, 5, 4, 3, 2, 1, 0, 6, 7, 6, 7, 6, 7};
constexpr int kListD[20] = {0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 2, 3, 4, 3, 2, 3, 2, 3, 2};
constexpr int kListE[12] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 2, 3};
constexpr int kListG[15] = {1130, 1131, 1132, 1133, 1134, 1130, 1142, 1143, 1142, 1143, 1130, 1148, 1149, 1149, 1149};

// Our own characters share one plan of 22 pictures from the start of their range: idle, danger, few
// colours, after a drop, after garbage, lost, won. Each row varies the pace and the offsets.
struct Plan {
    int idleD, dangerD, wonD;
    int wonDx, garbageDx;
};
// The empty rows are characters 0, 1, 3 and 14, which characterPose deals with before ownRule;
// their zero paces would otherwise be divided by.
constexpr Plan kPlans[16] = {
    {}, {}, {4, 2, 2, 0, 0}, {}, {5, 3, 2, 0, 0}, {3, 2, 3, 0, 0}, {4, 2, 2, 8, 0}, {4, 3, 2, 8, 4},
    {5, 2, 3, 0, 0}, {3, 2, 2, 8, 0}, {4, 3, 3, 0, 0}, {4, 2, 2, 8, 0}, {5, 3, 2, 0, 8}, {4, 2, 3, 8, 0},
    {}, {4, 2, 2, 0, 8},
};

Rule ownRule(int character, int mood) {
    const int b = kRange[character][0];
    const Plan& p = kPlans[character];
    switch (mood) {
    case Mood::Normal: return {Form::Cycle, b, p.idleD, 4, 0, nullptr, 0};
    case Mood::Danger: return {Form::Cycle, b + 4, p.dangerD, 4, 0, nullptr, 0};
    case Mood::FewColours: return {Form::Cycle, b + 8, p.idleD, 3, 0, nullptr, 0};
    case Mood::AfterDrop: return {Form::Timed, b + 11, 8, 3, 24, nullptr, 0};
    case Mood::AfterGarbage: return {Form::Timed, b + 14, 8, 2, 16, nullptr, p.garbageDx};
    case Mood::Lost: return {Form::Once, b + 16, 3, 4, 0, nullptr, 0};
    case Mood::Won: return {Form::Cycle, b + 20, p.wonD, 2, 0, nullptr, p.wonDx};
    default: return {Form::Single, b, 1, 1, 0, nullptr, 0};
    }
}

int applyRule(const Rule& r, int f, int t, std::int16_t& a) {
    switch (r.form) {
    case Form::Single: return r.base;
    case Form::Cycle: return r.base + (f / r.d) % r.n;
    case Form::List: return r.base + r.list[(f / r.d) % r.n];
    case Form::Timed: {
        // With top 24 and d 8, t from 24 to 17 shows the first picture, 16 to 9 the second and 8
        // to 0 the third. The clamps hold the end pictures when t lies outside that span.
        int step = (r.top - t) / r.d;
        if (step < 0) step = 0;
        if (step > r.n - 1) step = r.n - 1;
        return r.base + step;
    }
    case Form::Once: {
        int step = a / r.d;
        if (step > r.n - 1) step = r.n - 1;
        // Counting stops at 1000, so the 16-bit counter cannot overflow while the last picture is
        // held.
        if (a < 1000) ++a;
        return r.base + step;
    }
    }
    return r.base;
}

void advance(std::int16_t& a) {
    if (a < 1000) ++a;
}

// Characters 0 and 1 share their sequences, 39 pictures apart.
CharacterPose firstPair(int base, int mood, int f, int t, std::int16_t& a) {
    (void)t;
    switch (mood) {
    case Mood::Normal: return {base + kListA[(f / 4) % 20], 0, 0};
    case Mood::Danger: return {base + 9 + kListB[(f / 3) % 24], 0, 0};
    case Mood::FewColours: return {base + 4 + kListD[(f / 4) % 20], 0, 0};
    case Mood::AfterDrop: return {base + 19 + (f / 3) % 2, 0, 0};
    case Mood::AfterGarbage: return {base + 21 + f % 2, 0, 0};
    case Mood::Lost:
        if (a < 36) {
            const int p = base + 33 + kListE[a / 3];
            advance(a);
            return {p, 0, 0};
        }
        return {base + 37 + (f / 3) % 2, 0, 0};
    case Mood::Won: return {base + 23 + (f / 2) % 10, 0, 0};
    default: return {base, 0, 0};
    }
}

CharacterPose third(int mood, int f, int t, std::int16_t& a) {
    switch (mood) {
    case Mood::Normal: return {kListG[(f / 3) % 15], 0, 0};
    case Mood::Danger: return {1144 + (f / 2) % 4, 0, 0};
    case Mood::FewColours: return {1150 + (f / 3) % 5, 0, 0};
    case Mood::AfterDrop: {
        const int p = 1155 + (24 - t) / 3;
        return {p > 1161 ? 1161 : p, 0, 0};
    }
    case Mood::AfterGarbage: {
        int p = 1162 + (18 - t) / 3;
        if (p > 1167) p = 1167;
        const int dx = (p == 1164 || p == 1165) ? 8 : ((p == 1166 || p == 1167) ? -8 : 0);
        return {p, dx, 0};
    }
    case Mood::Lost: {
        const int p = 1135 + a / 2;
        advance(a);
        if (p > 1141) return {1176, 0, 16};
        return {p, 8, 0};
    }
    case Mood::Won: return {1168 + (f / 3) % 8, 8, 0};
    default: return {1130, 0, 0};
    }
}

}  // namespace

CharacterPose characterPose(int character, int mood, int f, int t, std::int16_t& a) {
    if (character < 0 || character > 15 || character == 14) return {0, 0, 0};
    if (character == 0) return firstPair(1017, mood, f, t, a);
    if (character == 1) return firstPair(1056, mood, f, t, a);
    if (character == 3) return third(mood, f, t, a);
    if (character == 15 && (mood < Mood::Normal || mood > Mood::Won)) return {0, 0, 0};
    const Rule r = ownRule(character, mood);  // a mood above Won gives the fixed picture
    CharacterPose pose{applyRule(r, f, t, a), r.dx, 0};
    if (character == 12 && mood == Mood::Lost) pose.dy = pickRandom(0, 1);  // the lost machine jolts
    return pose;
}

// The index is not checked here, so callers must pass 0 to 15; both ends of the range are
// inclusive.
void characterPictureRange(int character, int& first, int& last) {
    first = kRange[character][0];
    last = kRange[character][1];
}
