// The bubble objects: everything that moves or animates on a play screen, and the two machines that
// step and draw them once a frame.
#pragma once
#include <cstdint>

struct BubbleObject {
    std::int16_t owner;
    std::int16_t x, y;
    std::int16_t col, row;
    std::int16_t kind;     // 0 a free slot
    std::int16_t sprite;   // the base picture of the object's frames
    std::int16_t state;    // ObjectState
    std::int16_t counter;
    std::int16_t ax, ay;
    std::int16_t vx, vy;
};

// The states of a bubble object, by what the object does each frame. States 1 to 3, 5, 6 and 8 to 12
// belong to both machines; Landing only to the single-field machine, Delay to Released only to the
// two-field machine; no object is ever in state 7.
namespace ObjectState {
enum : std::int16_t {
    Idle = 1,          // a field bubble, animated by its kind
    Still = 2,         // drawn as it is
    Falling = 3,       // moves until it leaves the screen
    Landing = 4,       // a bubble just come to rest, then Idle
    Pop = 5,           // the pop frames, then a particle and the after-image
    Particle = 6,      // flies off the screen
    Drift = 8,         // moves for its counter's frames, then freed
    MoveThenRest = 9,  // moves for its counter's frames, then Still
    WaitThenFall = 10,  // nothing enters it; both machines handle it
    FlyIn = 11,        // a flying letter: moves, then Drift
    Vanish = 12,       // an erased bubble's two frames
    Delay = 13,        // waits unseen, then Appear
    Appear = 14,       // a map bubble appearing, then Idle
    Blink = 15,        // a VS marker or round picture
    AttackFlight = 16,
    Arrival = 17,      // an attack bubble arriving
    Released = 18,     // a bubble released at the end of a two-field round, then Pop
};
}  // namespace ObjectState

inline constexpr int MAX_BUBBLE_OBJECTS = 512;
extern BubbleObject bubbleObjects[MAX_BUBBLE_OBJECTS];

// Picture bases by cell kind 0..23: a single field, and two fields.
extern const std::int16_t bubbleSprites[24];
extern const std::int16_t vsBubbleSprites[24];
extern const std::int16_t shakeOffsets[4];

// Frees every slot; clears both players' scripted colours and ceiling drop.
void resetBubbleObjects();
// Both spawns return the slot, or -1 when the table is full and the object is only an effect: a full
// table never gives up a field bubble or an attack bubble for a particle or a letter.
std::int16_t spawnFreeObject(std::int16_t kind, std::int16_t x, std::int16_t y, std::int16_t state,
                             std::int16_t sprite, int fromTop);
std::int16_t spawnGridObject(std::int16_t kind, std::int16_t col, std::int16_t row, std::int16_t state,
                             std::int16_t sprite, int fromTop);
void clearObjectMotion(std::int16_t slot);
// The object in a slot that a spawn returned; nullptr for -1 (no slot).
BubbleObject* object(std::int16_t slot);
// A 16-pixel text centred on x as one still letter object a character, taken from the top of the table.
void spawnText16Centred(int x, int y, const char* text);
// A line of letters that fly in from below, centred on x, landing on y.
void spawnFlyInText(std::int16_t x, std::int16_t y, const char* text);
// One frame of the single-field machine and of the two-field machine.
void updateBubbleObjects();
void updateVsBubbleObjects();
