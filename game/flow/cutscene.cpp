#include "flow/cutscene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "play/player.h"

// Indexed by scene number; the intermission reads entries 1 to 15 only.
const std::int16_t opponentByScene[16] = {0, 2, 9, 6, 5, 8, 4, 11, 7, 12, 3, 14, 15, 10, 13, 2};

namespace cutscene {
namespace {

// The small sway of figures that float: one pixel a frame up to two and back.
constexpr std::int16_t kBob[8] = {0, 1, 2, 1, 0, -1, -2, -1};

// Rounds down where C++ division rounds toward zero, so frames before a start count evenly too:
// floorDiv(-1, 4) is -1 and floorMod(-1, 4) is 3. The divisor must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floorMod(int a, int b) { return a - floorDiv(a, b) * b; }

int windowEnd(const Actor& a, int lastFrame) { return a.to == TO_END ? lastFrame : a.to; }

int stepOf(const Actor& a, int f) {
    const int every = std::max<int>(a.every, 1);
    // A stepStart of -32768 means none was given, and steps then fall on multiples of `every`
    // counted from frame 0. With from 10 and every 4 the start is 8, so the second step comes at
    // frame 12, two frames after the actor appears.
    const int start = a.stepStart == -32768 ? floorDiv(a.from, every) * every : a.stepStart;
    return floorDiv(f - start, every);
}

// Blinks an actor. With condStart 0, condDiv 4, condMod 2 and condRes 0 it shows on frames 0 to 3
// and hides on 4 to 7; condNot swaps the two.
bool shownOn(const Actor& a, int f) {
    if (a.condMod == 0) return true;
    const bool hit = floorMod(floorDiv(f - a.condStart, std::max<int>(a.condDiv, 1)), a.condMod) == a.condRes;
    return hit != a.condNot;
}

// A range may run backwards: first 20, last 17, index 1 gives picture 19.
int rangePicture(const Actor& a, int index) { return a.first <= a.last ? a.first + index : a.first - index; }

}  // namespace

ActorView viewActor(const Actor& a, int f, int lastFrame) {
    ActorView v;
    const int end = windowEnd(a, lastFrame);
    if (f < a.from || f > end || !shownOn(a, f)) return v;
    if (a.kind == PictureKind::Text || a.kind == PictureKind::Sound) return v;
    v.visible = true;
    const int n = std::abs(a.last - a.first) + 1;
    const int s = stepOf(a, f);
    int dx = 0, dy = 0;
    switch (a.kind) {
        case PictureKind::Fixed: v.picture = a.first; break;
        case PictureKind::Run: v.picture = static_cast<std::int16_t>(rangePicture(a, std::clamp(s, 0, n - 1))); break;
        case PictureKind::Loop: v.picture = static_cast<std::int16_t>(rangePicture(a, floorMod(s, n))); break;
        case PictureKind::Even: {
            // Spreads the pictures over the actor's whole window: three pictures over frames 0 to
            // 9 change at frames 4 and 7.
            const int index = std::min((f - a.from) * n / (end - a.from + 1), n - 1);
            v.picture = static_cast<std::int16_t>(rangePicture(a, index));
            break;
        }
        case PictureKind::UpAndBack: {
            // The cycle has 2n - 1 steps, so three pictures run 0, 1, 2, 1, 0 and then 0 again:
            // the first one is held for two steps at the turn.
            const int i = n > 1 ? floorMod(s, 2 * n - 1) : 0;
            v.picture = static_cast<std::int16_t>(rangePicture(a, i < n ? i : 2 * (n - 1) - i));
            break;
        }
        case PictureKind::List:
        case PictureKind::ListRun: {
            // List starts over after its last entry, while ListRun holds it.
            const int i = a.kind == PictureKind::List ? floorMod(s, a.listLength) : std::clamp(s, 0, a.listLength - 1);
            v.picture = a.list[i].picture;
            dx = a.list[i].dx;
            dy = a.list[i].dy;
            break;
        }
        default: break;
    }
    const int t = f - a.t0;
    int steps = 0;
    if (a.stepPeriod > 0 && t > 0) {
        // Movement falls in the last stepOn frames of each period. With period 10 and stepOn 3 the
        // count is 0 up to t = 7, then 1, 2, and 3 at t = 10.
        steps = (t / a.stepPeriod) * a.stepOn + std::max(0, t % a.stepPeriod - (a.stepPeriod - a.stepOn));
    }
    v.x = a.x0 + a.vx * t + a.stepDx * steps + dx;
    // The ay term adds 0, 2, 6, 12 times ay for t = 0 to 3, so the speed grows by 2 * ay a frame.
    v.y = a.y0 + a.vy * t + a.ay * t * (t + 1) + dy;
    if (a.bobSign != 0) v.y += a.bobSign * kBob[floorMod(f - a.bobStart, 8)];
    v.anchor = a.anchor;
    v.shake = a.shake;
    return v;
}

int typedLength(const Actor& a, int f, int line) {
    if (a.kind != PictureKind::Text || f < a.from || f > a.to || line < 0 || line >= a.lineCount) return 0;
    const int elapsed = f - a.from;
    // Lines past the last stay complete: the count of finished lines never leaves the table.
    const int done = std::min(elapsed / a.lineFrames, static_cast<int>(a.lineCount));
    const int length = static_cast<int>(std::strlen(a.lines[line]));
    if (line < done) return length;
    if (line == done) return std::min(elapsed % a.lineFrames, length);
    return 0;
}

void drawSceneFrame(const Scene& scene, int f) {
    for (int i = 0; i < scene.actorCount; ++i) {
        const Actor& a = scene.actors[i];
        if (a.kind == PictureKind::Text) {
            for (int line = 0; line < a.lineCount; ++line) {
                const int length = typedLength(a, f, line);
                if (length <= 0) continue;
                // Holds 32 characters and the terminator; longer lines are cut.
                char buffer[33] = {};
                std::memcpy(buffer, a.lines[line], static_cast<std::size_t>(std::min(length, 32)));
                drawFontText(a.x0, a.y0 + a.lineGap * line, buffer);
            }
            continue;
        }
        if (a.kind == PictureKind::Sound) {
            // Repeats inside the window: from 10 with every 15 sounds at frames 10, 25 and 40.
            // Here `every` must not be 0, since it is the divisor.
            if (f >= a.from && f <= windowEnd(a, scene.lastFrame) && floorMod(f - a.from, a.every) == 0) playSound(a.first);
            continue;
        }
        const ActorView v = viewActor(a, f, scene.lastFrame);
        if (!v.visible) continue;
        int x = v.x, y = v.y;
        if (v.shake) {
            x += pickRandom(0, 1);
            y += pickRandom(0, 1);
        }
        switch (v.anchor) {
            case Anchor::TopLeft: drawSprite(v.picture, x, y); break;
            case Anchor::Centre: drawSpriteCentred(v.picture, x, y); break;
            case Anchor::RightEdge: drawSprite(v.picture, x - spriteRect(v.picture).width(), y); break;
            case Anchor::BottomEdge: drawSprite(v.picture, x, y - spriteRect(v.picture).height()); break;
        }
    }
}

}  // namespace cutscene

namespace {

// The scenes load and free only within the cut-scene pictures; what lies below 1741 belongs to a
// character and stays for the opponent that is loaded next.
constexpr int kScenePicturesFirst = 1741;
constexpr int kScenePicturesLast = 2403;

void freeSceneRanges(const cutscene::Scene& scene) {
    freeSprite(kScenePicturesFirst);
    for (int i = 0; i < scene.rangeCount; ++i) {
        // Clamping keeps a character's pictures loaded: a range 1726 to 1745 frees only 1741 to
        // 1745, and one that ends at 1740 frees nothing.
        const int first = std::max<int>(scene.ranges[i].first, kScenePicturesFirst);
        const int last = std::min<int>(scene.ranges[i].last, kScenePicturesLast);
        if (first <= last) freeSprites(first, last);
    }
}

}  // namespace

void playVsCpuIntermission() {
    stopMusic(MusicChannel::Cd);
    int sceneNumber = roundNumber;
    if (course == 1) sceneNumber += 12;
    if (sceneNumber < 1 || sceneNumber > 15) return;
    players[1].character = opponentByScene[sceneNumber];
    const cutscene::Scene* scene = cutscene::sceneScript(sceneNumber);
    if (!scene) return;

    loadSprite(kScenePicturesFirst);
    for (int i = 0; i < scene->rangeCount; ++i) loadSprites(scene->ranges[i].first, scene->ranges[i].last);
    if (scene->sound) loadSound(scene->sound);
    loadSprite(scene->background);
    createKeepSurface(screenRect);
    drawSpriteToKeep(scene->background, 0, 0);
    freeSprite(scene->background);
    if (scene->music) playMusic(MusicIndex::CutScene, 1);

    std::uint32_t deadline = getTick() + FRAME_TICKS;
    for (int f = 0; f <= scene->lastFrame; ++f) {
        restoreScreenFromKeep();
        cutscene::drawSceneFrame(*scene, f);
        flipScreen();
        waitForDeadline(deadline, [&] {
            if (pollInput(1) && commandCode == Command::Fire) f = 1000;
        });
        deadline = getTick() + FRAME_TICKS;
    }

    releaseKeepSurface();
    freeSceneRanges(*scene);
    if (scene->sound) freeSound(scene->sound);
}
