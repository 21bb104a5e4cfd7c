// The pictures and tunes our stage maps name. Backgrounds and frames lie in numbers that no screen
// keeps loaded, since the stage loaders free them right after drawing them into the stage's keep.
#pragma once

namespace stages {

constexpr int kRoundBackground[6] = {247, 248, 249, 250, 251, 252};  // one look per puzzle round
constexpr int kFrameWide = 253;       // frame around the wide field (layout 0)
constexpr int kFrameNarrow = 254;     // frame around the narrow field (layout 1)
constexpr int kFrameTwoFields = 255;  // frame around the two fields (layout 2)
constexpr int kFrameLesson = 256;     // the how-to-play stages: left field and the lesson panel
constexpr int kVersusBackground[6] = {257, 258, 259, 260, 261, 262};

// Stage tunes by puzzle round, and the ones of the other stage sets.
constexpr int kRoundMusic[6] = {0, 1, 3, 7, 8, 16};
constexpr int kShortCourseMusic = 17;
constexpr int kFinalNodeMusic = 18;
constexpr int kVersusMusic[4] = {17, 18, 16, 8};

}  // namespace stages
