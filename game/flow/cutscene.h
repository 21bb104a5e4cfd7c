// The VS CPU cut-scenes: each scene is a script of actors, run frame by frame by one small engine.
#pragma once
#include <cstdint>

#include "flow/characters.h"

// The opponent's character by scene 1..15 (entry 0 unused).
extern const std::int16_t opponentByScene[16];

namespace cutscene {

inline constexpr std::int16_t TO_END = 32767;  // a window that lasts to the scene's end

// How an actor's picture follows the frame. Step s counts from the actor's step start:
// s = (f - stepStart) / every, so a picture changes when f / every changes when stepStart is a
// multiple of every (which is what the builders below choose unless told otherwise).
enum class PictureKind : std::uint8_t {
    Fixed,      // always `first`
    Run,        // first, first±1 .. last, one a step, then holds the last (first > last runs down)
    Loop,       // first .. last, one a step, round and round
    Even,       // first .. last spread evenly over the window, holding the last
    UpAndBack,  // first .. last and back down to first: a cycle of 2n-1 steps
    List,       // the listed frames one a step, round and round
    ListRun,    // the listed frames one a step, holding the last
    Text,       // typed text lines (scene 11)
    Sound,      // plays sound `first` on every step's first frame (no picture)
};

enum class Anchor : std::uint8_t { TopLeft, Centre, RightEdge, BottomEdge };

// One step of a listed cycle: a picture and its offset from the actor's position.
struct ListFrame {
    std::int16_t picture, dx, dy;
};

struct Actor {
    std::int16_t from = 0, to = 0;  // frame window, inclusive
    PictureKind kind = PictureKind::Fixed;
    std::int16_t first = 0, last = 0;
    std::int16_t every = 1;
    std::int16_t stepStart = -32768;  // -32768: the window's start, rounded down to a multiple of every
    const ListFrame* list = nullptr;
    std::int16_t listLength = 0;
    const char* const* lines = nullptr;  // Text: the lines, each typed one character a frame
    std::int16_t lineCount = 0, lineFrames = 0, lineGap = 0;

    // Position at frame f, with t = f - t0:
    //   x = x0 + vx*t + stepDx*steps(t),  y = y0 + vy*t + ay*t*(t+1) + bobSign*bob[(f - bobStart) mod 8]
    // where steps(t) counts the moves of stepDx made on the last stepOn frames of every stepPeriod.
    std::int16_t x0 = 0, y0 = 0, vx = 0, vy = 0, t0 = 0, ay = 0;
    std::int16_t stepDx = 0, stepPeriod = 0, stepOn = 0;
    std::int16_t bobSign = 0, bobStart = 0;
    bool shake = false;  // a random 0 or 1 pixel on each axis (drawing only)
    Anchor anchor = Anchor::TopLeft;

    // Shown only on frames where ((f - condStart) / condDiv) mod condMod == condRes (or != with condNot).
    std::int16_t condDiv = 0, condMod = 0, condRes = 0, condStart = 0;
    bool condNot = false;

    // Builders, so a script reads as what it does.
    constexpr Actor during(int a, int b) const { Actor c = *this; c.from = s16(a); c.to = s16(b); return c; }
    constexpr Actor at(int x, int y) const { Actor c = *this; c.x0 = s16(x); c.y0 = s16(y); return c; }
    // x = x + vx*(f - t0), y = y + vy*(f - t0)
    constexpr Actor moving(int x, int y, int dx, int dy, int start = 0) const {
        Actor c = at(x, y); c.vx = s16(dx); c.vy = s16(dy); c.t0 = s16(start); return c;
    }
    constexpr Actor arc(int a) const { Actor c = *this; c.ay = s16(a); return c; }
    constexpr Actor stepping(int dx, int period, int on, int start) const {
        Actor c = *this; c.stepDx = s16(dx); c.stepPeriod = s16(period); c.stepOn = s16(on); c.t0 = s16(start);
        return c;
    }
    constexpr Actor bobbing(int sign, int start = 0) const { Actor c = *this; c.bobSign = s16(sign); c.bobStart = s16(start); return c; }
    constexpr Actor shaking() const { Actor c = *this; c.shake = true; return c; }
    constexpr Actor centred() const { Actor c = *this; c.anchor = Anchor::Centre; return c; }
    constexpr Actor rightEdge() const { Actor c = *this; c.anchor = Anchor::RightEdge; return c; }
    constexpr Actor bottomEdge() const { Actor c = *this; c.anchor = Anchor::BottomEdge; return c; }
    constexpr Actor stepsFrom(int s) const { Actor c = *this; c.stepStart = s16(s); return c; }
    constexpr Actor when(int div, int mod, int res, bool negate = false, int start = 0) const {
        Actor c = *this; c.condDiv = s16(div); c.condMod = s16(mod); c.condRes = s16(res); c.condNot = negate;
        c.condStart = s16(start); return c;
    }

    static constexpr std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }
};

constexpr Actor fixed(int picture) { Actor a; a.first = a.last = Actor::s16(picture); return a; }
constexpr Actor ranged(PictureKind kind, int first, int last, int every) {
    Actor a; a.kind = kind; a.first = Actor::s16(first); a.last = Actor::s16(last); a.every = Actor::s16(every);
    return a;
}
// first..last once, a picture every `every` frames, holding the last.
constexpr Actor run(int first, int last, int every) { return ranged(PictureKind::Run, first, last, every); }
// first..last round and round; "a/b" pictures are a loop of two.
constexpr Actor loop(int first, int last, int every) { return ranged(PictureKind::Loop, first, last, every); }
// first..last spread evenly over the window (for ranges given without a rate).
constexpr Actor even(int first, int last) { return ranged(PictureKind::Even, first, last, 1); }
constexpr Actor upAndBack(int first, int last, int every) { return ranged(PictureKind::UpAndBack, first, last, every); }
template <std::size_t N>
constexpr Actor cycle(const ListFrame (&frames)[N], int every, bool hold = false) {
    Actor a; a.kind = hold ? PictureKind::ListRun : PictureKind::List; a.list = frames;
    a.listLength = Actor::s16(N); a.every = Actor::s16(every); return a;
}
template <std::size_t N>
constexpr Actor typed(const char* const (&lines)[N], int frames, int gap) {
    Actor a; a.kind = PictureKind::Text; a.lines = lines; a.lineCount = Actor::s16(N);
    a.lineFrames = Actor::s16(frames); a.lineGap = Actor::s16(gap); return a;
}
constexpr Actor sound(int n, int every) { Actor a = ranged(PictureKind::Sound, n, n, every); return a; }

struct Scene {
    std::int16_t lastFrame;
    std::int16_t background;
    bool music;
    const PictureRange* ranges;  // loaded besides picture 1741
    std::int16_t rangeCount;
    std::int16_t sound;          // loaded for the scene, 0 for none
    const Actor* actors;
    std::int16_t actorCount;
};

// The scene of number 1..15; nullptr for scene 12 and for any other number.
const Scene* sceneScript(int scene);

// What an actor shows at frame f of its scene; visible is false outside its window.
struct ActorView {
    bool visible = false;
    std::int16_t picture = 0;
    std::int32_t x = 0, y = 0;
    Anchor anchor = Anchor::TopLeft;
    bool shake = false;
};
ActorView viewActor(const Actor& actor, int f, int lastFrame);

// Typed text at frame f: how many characters of line i show (0 for none).
int typedLength(const Actor& actor, int f, int line);

// Draws frame f of a scene over the restored background.
void drawSceneFrame(const Scene& scene, int f);

}  // namespace cutscene

// The scene before the current VS CPU stage: sets the opponent, then plays until its end or a fire.
void playVsCpuIntermission();
