// The character picture layout. Characters 0, 1 and 3 follow the frame tables the per-player
// drawing spells out; the others share one mood layout scaled to the size of their range.
#include "characters_layout.h"

#include <vector>

namespace {

using P = PartKind;

struct Layout {
    std::vector<CharacterPart> parts;
};

const char* moodName(int mood) {
    // The order follows the CharacterMood numbers, with lost at 5 before won at 6. The mood is not
    // checked, so it must lie between 0 and 6. The names are literals, so parts can keep the
    // pointers for the whole run.
    static const char* names[7] = {"normal", "danger", "few colours", "after a drop", "after garbage", "lost",
                                   "won"};
    return names[mood];
}

void mood(Layout& l, int first, int last, int m, const char* what = nullptr) {
    l.parts.push_back({first, last, P::Mood, m, 48, 48, what ? what : moodName(m)});
}

// The mood is stored as 0, the same as kMoodNormal, so kind has to be tested before mood means
// anything.
void piece(Layout& l, int first, int last, PartKind k, int w, int h, const char* what) {
    l.parts.push_back({first, last, k, 0, w, h, what});
}

// Splits a run of pictures into the seven moods: normal, few colours, danger, after a drop, after
// garbage, won, lost, in that order and in shares that give the longer moods more frames.
void generic(Layout& l, int first, int last) {
    const int n = last - first + 1;
    // Seven moods of at least two frames need 14 pictures. The run 1718 to 1725 has 8 and becomes
    // a single part.
    if (n < 14) {
        mood(l, first, last, kMoodNormal, "extra poses");
        return;
    }
    const int order[7] = {kMoodNormal, kMoodFewColours, kMoodDanger, kMoodAfterDrop, kMoodAfterGarbage, kMoodWon,
                          kMoodLost};
    const int share[7] = {18, 12, 16, 10, 10, 14, 20};
    int counts[7];
    int used = 0;
    for (int i = 0; i < 7; ++i) {
        counts[i] = n * share[i] / 100;
        if (counts[i] < 2) counts[i] = 2;
        used += counts[i];
    }
    // For 35 pictures the shares round down to 6, 4, 5, 3, 3, 4 and 7, which is 32 in all, so lost
    // grows to 10. The parts then end exactly at last.
    counts[6] += n - used;  // the lost sequence takes what is left (may shrink it)
    int at = first;
    for (int i = 0; i < 7; ++i) {
        if (counts[i] <= 0) continue;
        mood(l, at, at + counts[i] - 1, order[i]);
        at += counts[i];
    }
}

std::vector<Layout> build() {
    std::vector<Layout> all(16);
    for (int c = 0; c < 2; ++c) {
        Layout& l = all[c];
        // Characters 0 and 1 use the same 39 offsets, so the first range ends at 1055 and the
        // second follows directly.
        const int b = c == 0 ? 1017 : 1056;
        mood(l, b, b + 3, kMoodNormal);
        mood(l, b + 4, b + 8, kMoodFewColours);
        mood(l, b + 9, b + 16, kMoodDanger);
        mood(l, b + 17, b + 18, kMoodNormal, "looking round");
        mood(l, b + 19, b + 20, kMoodAfterDrop);
        mood(l, b + 21, b + 22, kMoodAfterGarbage);
        mood(l, b + 23, b + 32, kMoodWon);
        mood(l, b + 33, b + 38, kMoodLost);
    }
    generic(all[2], 1095, 1129);
    {
        Layout& l = all[3];
        mood(l, 1130, 1134, kMoodNormal);
        mood(l, 1135, 1141, kMoodLost);
        mood(l, 1142, 1143, kMoodNormal, "yawning");
        mood(l, 1144, 1147, kMoodDanger);
        mood(l, 1148, 1149, kMoodNormal, "stretching");
        mood(l, 1150, 1154, kMoodFewColours);
        mood(l, 1155, 1161, kMoodAfterDrop);
        mood(l, 1162, 1167, kMoodAfterGarbage);
        mood(l, 1168, 1175, kMoodWon);
        mood(l, 1176, 1176, kMoodLost, "lost, lying");
    }
    generic(all[4], 1177, 1213);
    generic(all[5], 1214, 1244);
    generic(all[6], 1245, 1285);
    generic(all[12], 1286, 1318);
    piece(all[12], 1319, 1327, P::Pebble, 16, 16, "falling pebbles");
    generic(all[8], 1328, 1357);
    generic(all[9], 1358, 1461);
    generic(all[10], 1462, 1505);
    generic(all[11], 1506, 1535);
    piece(all[11], 1536, 1541, P::Halo, 24, 16, "halo");
    // This adds the seven moods a second time, so character 11 has 15 parts, with the halo at
    // index 7 between the two sets.
    generic(all[11], 1542, 1557);
    generic(all[7], 1558, 1590);
    generic(all[13], 1591, 1612);
    {
        Layout& l = all[14];
        piece(l, 1613, 1615, P::Body, 48, 40, "machine body");
        piece(l, 1616, 1643, P::Side, 24, 24, "side panels and arms");
        piece(l, 1644, 1649, P::Flame, 16, 16, "jet flames");
        piece(l, 1650, 1652, P::Fall, 48, 40, "body falling and breaking");
        // These four numbers fill the gap between the two runs of character 15, so a change to
        // either range must keep them apart.
        piece(l, 1714, 1717, P::Wreck, 48, 32, "wreck");
        piece(l, 1726, 1740, P::Spark, 48, 16, "shock bands");
        piece(l, 2117, 2124, P::Explosion, 64, 64, "explosion");
    }
    generic(all[15], 1665, 1713);
    generic(all[15], 1718, 1725);
    return all;
}

const std::vector<Layout>& layouts() {
    // Built at the first call and not changed afterwards, so the references handed out by
    // characterPart stay valid.
    static const std::vector<Layout> all = build();
    return all;
}

}  // namespace

// The ranges don't overlap, so the first hit is the one match. Number 1030 gives character 0, part
// 2 (danger, 1026 to 1033) and index 4. A number in no range, such as 1660, gives character -1,
// which must not be passed on to characterPart, because that does no range check.
CharacterFrame characterFrameOf(int number) {
    const auto& all = layouts();
    for (int c = 0; c < 16; ++c) {
        for (int p = 0; p < static_cast<int>(all[c].parts.size()); ++p) {
            const CharacterPart& part = all[c].parts[p];
            if (number >= part.first && number <= part.last) return {c, p, number - part.first};
        }
    }
    return {};
}

const CharacterPart& characterPart(int character, int part) { return layouts()[character].parts[part]; }

int characterPartCount(int character) { return static_cast<int>(layouts()[character].parts.size()); }
