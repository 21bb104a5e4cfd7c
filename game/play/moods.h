// A character's mood, the `mood` of its player's record: it picks the character's pictures, and 5 and
// 6 mark a decided round.
#pragma once
#include <cstdint>

namespace Mood {
enum : std::int16_t {
    Normal = 0,
    Danger = 1,        // bubbles near the bottom line
    FewColours = 2,    // one colour or none left, or the opponent in danger
    AfterDrop = 3,     // for `moodTimer` frames after bubbles were dropped
    AfterGarbage = 4,  // for `moodTimer` frames after garbage arrived
    Lost = 5,
    Won = 6,           // won the round, or cleared the field
};
}  // namespace Mood
