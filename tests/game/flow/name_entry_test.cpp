#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flow/name_entry.h"

namespace {
void fill(RankEntry (&t)[5], std::vector<std::int32_t> scores) {
    const char* names[5] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
    for (int i = 0; i < 5; ++i) {
        t[i] = RankEntry{};
        t[i].score = scores[i];
        std::memcpy(t[i].name, names[i], 4);
        t[i].round = static_cast<std::int16_t>(i + 1);
    }
}
std::string names(const RankEntry (&t)[5]) {
    std::string s;
    for (const auto& e : t) s += std::string(e.name, 3) + ",";
    return s;
}
}  // namespace

TEST(NameEntry, Insertion) {
    struct Case { std::vector<std::int32_t> table; std::int32_t score; int wantPos; const char* wantNames; };
    const Case cases[] = {
        {{500, 400, 300, 200, 100}, 300, 2, "AAA,BBB,   ,CCC,DDD,"},
        {{500, 400, 300, 200, 100}, 100, 4, "AAA,BBB,CCC,DDD,   ,"},   // equal to the fifth enters
        {{500, 400, 300, 200, 100}, 99, -1, "AAA,BBB,CCC,DDD,EEE,"},   // below it: nothing
        {{500, 400, 300, 200, 100}, 900, 0, "   ,AAA,BBB,CCC,DDD,"},
        {{0, 0, 0, 0, 0}, 0, 0, "   ,AAA,BBB,CCC,DDD,"},             // newest stands highest among equals
        // A hand-edited unsorted table: the record stops under the first higher score, once.
        {{100, 500, 50, 40, 30}, 200, 2, "AAA,BBB,   ,CCC,DDD,"},
    };
    for (const auto& c : cases) {
        RankEntry t[5];
        fill(t, c.table);
        EXPECT_EQ(insertRankEntry(t, c.score, 7), c.wantPos) << c.score;
        EXPECT_EQ(names(t), c.wantNames) << c.score;
        if (c.wantPos >= 0) {
            EXPECT_EQ(t[c.wantPos].score, c.score);
            EXPECT_EQ(t[c.wantPos].round, 7);
            EXPECT_EQ(t[c.wantPos].name[3], 0);
        }
    }
}

TEST(NameEntry, LetterPick) {
    // Each step is one poll: 'F' fire, '-' left, '+' right, '.' a poll with nothing, '|' a new frame;
    // 'L' and 'G' hold left, one step a frame, until '<' or '>' is picked.
    struct Case { const char* script; const char* wantName; int wantLetter; char wantPick; };
    const Case cases[] = {
        {"F", "A  ", 1, 'A'},
        {"FF", "A  ", 1, 'A'},                         // a held fire acts once
        {"F.F.F.F", "AAA", 3, 'A'},                    // a fourth letter is never written
        {"-|-|-|-|-|-|-|-|-|-|-", "   ", 0, '>'},     // left from 'A' walks to '0' and wraps to '>'
        {"--", "   ", 0, '9'},                         // one step a frame
        {"-|-|-|-|-|-|-|-|-|-|-|+", "   ", 0, '0'},   // right from '>' wraps to '0'
        {"F.F.L.F", "A  ", 1, 'A'},                    // '<' steps back and blanks the second letter
        {"L.F", "   ", 0, 'A'},                        // '<' at the first letter stays at 0
        {"G.F", "   ", 5, '>'},                        // '>' ends the entry
        {"G.F.L.F", "   ", 4, 'A'},                    // '<' after '>' writes nothing past the name
        {"F.F.F.L.F", "AA ", 2, 'A'},                  // '<' in the extra frame erases the third letter
        {"F.F.F.+.F", "AAA", 3, 'B'},                  // three letters set: an ordinary pick writes nothing
    };
    for (const auto& c : cases) {
        char name[4] = "   ";
        NameEntryState s;
        s.name = name;
        s.oneStep = true;
        for (const char* p = c.script; *p; ++p) {
            switch (*p) {
            case 'F': nameEntryPoll(s, true, 1); break;
            case '-': nameEntryPoll(s, true, 2); break;
            case '+': nameEntryPoll(s, true, 3); break;
            case '.': nameEntryPoll(s, false, 0); break;
            case '|': s.oneStep = true; break;
            case 'L':
            case 'G':
                for (int i = 0; i < 40 && nameAlphabet[s.pick] != (*p == 'L' ? '<' : '>'); ++i) {
                    s.oneStep = true;
                    nameEntryPoll(s, true, 2);
                }
                break;
            }
        }
        EXPECT_STREQ(name, c.wantName) << c.script;
        EXPECT_EQ(s.letter, c.wantLetter) << c.script;
        EXPECT_EQ(nameAlphabet[s.pick], c.wantPick) << c.script;
    }
}
