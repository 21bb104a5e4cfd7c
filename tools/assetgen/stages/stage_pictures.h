// The pictures and tunes our stage maps name. Backgrounds and frames lie in numbers that no screen
// keeps loaded, since the stage loaders free them right after drawing them into the stage's keep.
#pragma once

namespace stages {

// The picture bank draws twelve stage backgrounds from 247 on and the four frames after them.
constexpr int kRoundBackground[6] = {247, 248, 249, 250, 251, 252};  // one look per puzzle round
constexpr int kVersusBackground[6] = {253, 254, 255, 256, 257, 258};
constexpr int kFrameWide = 259;       // frame around the wide field (layout 0)
constexpr int kFrameNarrow = 260;     // frame around the narrow field (layout 1)
constexpr int kFrameTwoFields = 261;  // frame around the two fields (layout 2)
constexpr int kFrameLesson = 262;     // the how-to-play stages: left field and the lesson panel

// Stage tunes by puzzle round, and the ones of the other stage sets.
constexpr int kRoundMusic[6] = {0, 1, 3, 7, 8, 16};
constexpr int kShortCourseMusic = 17;
constexpr int kFinalNodeMusic = 18;
constexpr int kVersusMusic[4] = {17, 18, 16, 8};

}  // namespace stages
