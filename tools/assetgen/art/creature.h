// The sixteen characters as drawable creatures, and the pose each mood gives them. The field
// pictures, cut-scenes, title, select screen and portraits all draw them through here.
#pragma once
#include <cstdint>

#include "art_common.h"

namespace art {

enum class Feature { Sprout, CatEars, FoxTail, BatWings, Scarf, Beak, BearEars, Claws, Fins, WizardHat, Halo,
                     Cracks, WitchHat, Antenna, Crown };

struct Creature {
    Shades body;
    std::uint32_t belly;
    int shape;  // 0 round, 1 tall, 2 pear, 3 boxy
    Feature feature;
    Shades accent;
};

inline constexpr int kCentreCreature = 16;  // the VS centre character
const Creature& creature(int character);

enum Eyes { kEyesOpen, kEyesClosed, kEyesHappy, kEyesWorried, kEyesCross, kEyesWide, kEyesLeft, kEyesRight };
enum Mouth { kMouthSmile, kMouthOpen, kMouthFrown, kMouthO, kMouthGrin, kMouthFlat };

struct Pose {
    double bob = 0;       // pixels up (at scale 1)
    double lean = 0;      // radians
    double squashY = 1;   // body height factor
    int eyes = kEyesOpen;
    int mouth = kMouthSmile;
    double armL = 0, armR = 0;  // 0 down .. 1 raised
    bool sweat = false;
    bool tears = false;
    bool sparkles = false;
    bool grey = false;
    bool dizzy = false;
    double walk = -1;     // walking phase 0..1, or -1 standing
    bool faceLeft = false;
    double sink = 0;      // 0..1 slumped down
};

// The pose of frame `frame` of `count` in a mood.
Pose moodPose(int mood, int frame, int count, std::uint32_t seed);

// Draws the creature standing with its feet on footY, centred on cx; 48 pixels tall at scale 1.
void drawCreature(cairo_t* cr, int character, const Pose& pose, double cx, double footY, double scale);

}  // namespace art
