// The character picture layout. Characters 0, 1 and 3 follow the frame tables the per-player
// drawing spells out; the others share one plan of moods at the start of their range.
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

// Our own characters (all but 0, 1, 3 and 14) show the first 22 pictures of their range by one plan
// (game/play/character_frames.cpp): normal 4, danger 4, few colours 3, after a drop 3, after garbage
// 2, lost 4 (the last held), won 2. What the range holds beyond them are more idle poses.
void planned(Layout& l, int first, int last) {
    struct Share {
        int count, mood;
    };
    constexpr Share plan[7] = {{4, kMoodNormal},  {4, kMoodDanger}, {3, kMoodFewColours}, {3, kMoodAfterDrop},
                               {2, kMoodAfterGarbage}, {4, kMoodLost}, {2, kMoodWon}};
    int at = first;
    for (const Share& s : plan) {
        mood(l, at, at + s.count - 1, s.mood);
        at += s.count;
    }
    if (at <= last) mood(l, at, last, kMoodNormal, "extra poses");
}

// A run of pictures past the planned ones: more idle poses.
void extra(Layout& l, int first, int last) { mood(l, first, last, kMoodNormal, "extra poses"); }

std::vector<Layout> build() {
    std::vector<Layout> all(16);
    for (int c = 0; c < 2; ++c) {
        Layout& l = all[c];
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
    planned(all[2], 1095, 1129);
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
    planned(all[4], 1177, 1213);
    planned(all[5], 1214, 1244);
    planned(all[6], 1245, 1285);
    planned(all[12], 1286, 1318);
    piece(all[12], 1319, 1327, P::Pebble, 16, 16, "falling pebbles");
    planned(all[8], 1328, 1357);
    planned(all[9], 1358, 1461);
    planned(all[10], 1462, 1505);
    planned(all[11], 1506, 1535);
    piece(all[11], 1536, 1541, P::Halo, 24, 16, "halo");
    extra(all[11], 1542, 1557);
    planned(all[7], 1558, 1590);
    planned(all[13], 1591, 1612);
    {
        Layout& l = all[14];
        piece(l, 1613, 1615, P::Body, 48, 40, "machine body");
        piece(l, 1616, 1643, P::Side, 24, 24, "side panels and arms");
        piece(l, 1644, 1649, P::Flame, 16, 16, "jet flames");
        piece(l, 1650, 1652, P::Fall, 48, 40, "body falling and breaking");
        piece(l, 1714, 1717, P::Wreck, 48, 32, "wreck");
        piece(l, 1726, 1740, P::Spark, 48, 16, "shock bands");
        piece(l, 2117, 2124, P::Explosion, 64, 64, "explosion");
    }
    planned(all[15], 1665, 1713);
    extra(all[15], 1718, 1725);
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
