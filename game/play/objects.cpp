#include "play/objects.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/text.h"
#include "play/cell_kinds.h"
#include "play/play_trace.h"
#include "play/player.h"

BubbleObject bubbleObjects[MAX_BUBBLE_OBJECTS] = {};

// Base picture by kind, with the animation and pop frames at fixed offsets above it; 0 means no
// picture.
const std::int16_t bubbleSprites[24] = {0,   280, 301, 322, 343, 364, 385, 406, 427, 271, 263, 278,
                                        270, 0,   0,   456, 458, 461, 463, 469, 473, 475, 0,   0};
const std::int16_t vsBubbleSprites[24] = {0,   479, 506, 533, 560, 587, 614, 641, 668, 271, 263, 278,
                                          270, 0,   0,   456, 458, 461, 463, 469, 473, 475, 0,   0};
const std::int16_t shakeOffsets[4] = {0, -1, 0, 1};

namespace {

// A slot the table may not give up: a bubble that its owner's field still holds, or an attack bubble
// on its way (its arrival counts toward the garbage).
bool slotProtected(int slot) {
    const BubbleObject& o = bubbleObjects[slot];
    if (o.kind == CellKind::Empty) return false;
    if (o.state == ObjectState::AttackFlight) return true;
    // Loose objects take their cell from a pixel position that may lie off the field, so the
    // indexes are checked before the grid is read.
    if (o.owner < 0 || o.owner > 1 || o.col < 0 || o.col >= 20 || o.row < 0 || o.row >= 20) return false;
    const PlayerRecord& p = players[o.owner];
    // Both tests are needed: an emptied cell has link 0, which is also the number of slot 0.
    return p.grid[o.col][o.row] != CellKind::Empty && p.gridObject[o.col][o.row] == slot;
}

// Searches for a free slot from the bottom when fromTop is 0, otherwise from the top, which keeps
// objects apart when callers choose different ends. Returns -1 when an effect finds the table full
// or when no entry may be replaced.
int takeSlot(int fromTop, bool effectOnly) {
    if (fromTop == 0) {
        for (int i = 0; i < MAX_BUBBLE_OBJECTS - 1; ++i) {
            if (bubbleObjects[i].kind == CellKind::Empty) return i;
        }
        if (bubbleObjects[MAX_BUBBLE_OBJECTS - 1].kind == CellKind::Empty) return MAX_BUBBLE_OBJECTS - 1;
    } else {
        for (int i = MAX_BUBBLE_OBJECTS - 1; i >= 1; --i) {
            if (bubbleObjects[i].kind == CellKind::Empty) return i;
        }
        if (bubbleObjects[0].kind == CellKind::Empty) return 0;
    }
    // Full: an effect is simply not shown; anything else replaces the first effect in search order.
    if (effectOnly) return -1;
    for (int n = 0; n < MAX_BUBBLE_OBJECTS; ++n) {
        // The replacement scan runs from the opposite end: a caller filling from the bottom first
        // gives up entries at the top, where fromTop objects gather.
        const int i = fromTop == 0 ? MAX_BUBBLE_OBJECTS - 1 - n : n;
        if (!slotProtected(i)) return i;
    }
    return -1;
}

int shake[2];
bool vsMachine;

bool offScreen(const BubbleObject& o) { return o.x < 0 || o.x >= 320 || o.y < 0 || o.y >= 240; }

// Speed changes before position: vy -3 with ay 2 moves the object up by 1 on the first step, not
// by 3.
void move(BubbleObject& o) {
    o.vx = static_cast<std::int16_t>(o.vx + o.ax);
    o.vy = static_cast<std::int16_t>(o.vy + o.ay);
    o.x = static_cast<std::int16_t>(o.x + o.vx);
    o.y = static_cast<std::int16_t>(o.y + o.vy);
}

// Leaves the grid alone, so a field bubble has to be taken out of its cell before its object is
// freed.
void freeObject(BubbleObject& o) {
    o.kind = CellKind::Empty;
    o.state = 0;
}

void draw(int picture, int x, int y) { playPicture(picture, x, y); }

void cycle(BubbleObject& o, int n) { o.counter = static_cast<std::int16_t>((o.counter + 1) % n); }

// At rest the counter is 0 and a random draw starts the blink, which runs through frames 1, 2 and
// 3 before returning to 0.
void blink(BubbleObject& o) {
    if (o.counter == 0) {
        if (pickRandom(0, 8) == 0) o.counter = 1;
    } else if (++o.counter >= 4) {
        o.counter = 0;
    }
}

// The idle frame of a field bubble, by kind.
void animateIdle(BubbleObject& o) {
    if (!vsMachine) {
        switch (o.kind) {
        case CellKind::Star: cycle(o, 5); break;
        case CellKind::Clock: cycle(o, 2); break;
        case CellKind::Spinner: cycle(o, 3); break;
        case CellKind::Heart: case CellKind::Lamp: cycle(o, 2); break;
        case CellKind::Rainbow: cycle(o, 6); break;
        case CellKind::Flower: case CellKind::Moon: cycle(o, 4); break;
        default: blink(o); break;
        }
    } else {
        switch (o.kind) {
        case CellKind::Star: cycle(o, 5); break;
        case CellKind::Still: o.counter = 0; break;
        case CellKind::Clock: cycle(o, 2); break;
        default: cycle(o, 8); break;
        }
    }
}

// Splits a finished pop in two: a new particle that flies off, and this same slot, which becomes a
// short-lived picture rising 10 pixels.
void endPop(int slot) {
    BubbleObject& o = bubbleObjects[slot];
    const std::int16_t saved = currentPlayer;
    // spawnFreeObject works for currentPlayer, so the owner is put in its place for the call and
    // the old value restored right after.
    currentPlayer = o.owner;
    const std::int16_t p = spawnFreeObject(o.kind, o.x, o.y, ObjectState::Particle, o.sprite, 1);
    currentPlayer = saved;
    if (p >= 0) {
        BubbleObject& q = bubbleObjects[p];
        q.owner = o.owner;
        q.vx = static_cast<std::int16_t>(pickRandom(0, 8) - 4);
        q.vy = static_cast<std::int16_t>(-pickRandom(0, 12));
        q.counter = static_cast<std::int16_t>(vsMachine ? pickRandom(0, 7) : pickRandom(0, 3));
        q.ay = 3;
    }
    clearObjectMotion(static_cast<std::int16_t>(slot));
    o.vy = -1;
    o.counter = 10;
    o.state = ObjectState::Drift;
    o.sprite = 139;
}

// Handles one object for one frame. A state that ends must leave counter as the next one expects,
// since the field serves as frame index, wait or remaining travel depending on the state.
void stepObject(int slot) {
    BubbleObject& o = bubbleObjects[slot];
    const int sx = (o.owner == 0 || o.owner == 1) ? shake[o.owner] : 0;
    switch (o.state) {
    case ObjectState::Idle:
        animateIdle(o);
        draw(o.sprite + o.counter, o.x + sx, o.y);
        break;
    case ObjectState::Still:
        draw(o.sprite, o.x + sx, o.y);
        break;
    case ObjectState::Falling:
        move(o);
        if (offScreen(o)) {
            freeObject(o);
            break;
        }
        if (!vsMachine && isAnimatedKind(o.kind)) {
            animateIdle(o);
            draw(o.sprite + o.counter, o.x, o.y);
        } else {
            draw(o.sprite, o.x, o.y);
        }
        break;
    case ObjectState::Landing:
        if (vsMachine) break;
        draw(o.sprite + 11 + o.counter, o.x, o.y);
        if (++o.counter >= 6) {
            o.counter = 0;
            o.state = ObjectState::Idle;
        }
        break;
    case ObjectState::Pop:
        draw(o.sprite + (vsMachine ? 8 : 4) + o.counter, o.x, o.y);
        if (++o.counter >= 7) endPop(slot);
        break;
    case ObjectState::Particle:
        move(o);
        // The counter started at random in endPop, so particles turn out of step with each other.
        ++o.counter;
        if (offScreen(o)) {
            freeObject(o);
            break;
        }
        draw(vsMachine ? o.sprite + 19 + o.counter % 8 : o.sprite + 17 + o.counter % 4, o.x, o.y);
        break;
    case ObjectState::Drift:
        move(o);
        draw(o.sprite, o.x, o.y);
        // Moves first and counts after: a counter of 10 gives exactly ten drawn frames.
        if (--o.counter <= 0) freeObject(o);
        break;
    case ObjectState::MoveThenRest:
        if (o.counter != 0) {
            --o.counter;
            move(o);
        } else {
            o.state = ObjectState::Still;
        }
        draw(o.sprite, o.x, o.y);
        break;
    case ObjectState::WaitThenFall:
        if (o.counter > 0) {
            --o.counter;
        } else {
            o.state = ObjectState::Falling;
            // A small random throw, upward or level, before the acceleration of 4 pulls the object
            // down.
            o.vx = static_cast<std::int16_t>(pickRandom(0, 8) - 4);
            o.vy = static_cast<std::int16_t>(-pickRandom(0, 6));
            o.ay = 4;
        }
        draw(o.sprite, o.x, o.y);
        break;
    case ObjectState::FlyIn:
        if (o.counter != 0) {
            --o.counter;
            move(o);
        } else {
            // Motion is cleared so the object stands still for its last 15 frames; Drift would
            // carry it on otherwise.
            clearObjectMotion(static_cast<std::int16_t>(slot));
            o.state = ObjectState::Drift;
            o.counter = 15;
        }
        draw(o.sprite, o.x, o.y);
        break;
    case ObjectState::Vanish:
        o.x = static_cast<std::int16_t>(o.x + o.vx);
        o.y = static_cast<std::int16_t>(o.y + o.vy);
        draw(276 + o.counter, o.x, o.y);
        if (++o.counter >= 2) freeObject(o);
        break;
    case ObjectState::Delay:
        // This state advances only in the two-field update; otherwise the object keeps its slot
        // and is neither moved nor drawn.
        if (!vsMachine) break;
        if (o.counter > 0) {
            --o.counter;
        } else {
            o.state = ObjectState::Appear;
            o.counter = 0;
        }
        break;
    case ObjectState::Appear:
        if (!vsMachine) break;
        draw(719 + o.counter, o.x, o.y);
        if (++o.counter >= 5) {
            o.state = ObjectState::Idle;
            if (o.kind == CellKind::Star) {
                o.counter = static_cast<std::int16_t>(pickRandom(0, 4));
            } else if (o.kind == CellKind::Still || o.kind == CellKind::Clock) {
                o.counter = 0;
            } else {
                // A random start keeps neighbouring bubbles from animating in step.
                o.counter = static_cast<std::int16_t>(pickRandom(0, 7));
            }
        }
        break;
    case ObjectState::Blink:
        if (!vsMachine) break;
        if (o.counter != 0) {
            ++o.counter;
        } else if (pickRandom(0, 15) == 0) {
            o.counter = 1;
        }
        if (o.counter >= 7) o.counter = 0;
        draw(o.sprite + o.counter, o.x, o.y);
        break;
    case ObjectState::AttackFlight:
        if (!vsMachine) break;
        if (o.counter != 0) {
            --o.counter;
            o.x = static_cast<std::int16_t>(o.x + o.vx);
            o.y = static_cast<std::int16_t>(o.y + o.vy);
            draw(o.sprite + o.counter % 4, o.x, o.y);
        } else {
            o.state = ObjectState::Arrival;
            o.sprite = 732;
            o.counter = 0;
            // Garbage counts on arrival, not on launch, which is why slotProtected shields a
            // flying attack bubble.
            if (o.owner == 0 || o.owner == 1) ++players[o.owner].garbageToSend;
            draw(o.sprite, o.x, o.y);
        }
        break;
    case ObjectState::Arrival:
        if (!vsMachine) break;
        // Raised before drawing, so 733 to 737 follow the 732 already shown by the last flight
        // step.
        if (++o.counter >= 6) {
            freeObject(o);
            break;
        }
        draw(o.sprite + o.counter, o.x, o.y);
        break;
    case ObjectState::Released:
        if (!vsMachine) break;
        if (o.counter != 0) {
            --o.counter;
        } else {
            o.state = ObjectState::Pop;
            if (o.owner == 0 || o.owner == 1) ++players[o.owner].score;
            // Pop and Particle draw from offsets 8 and 19 above the base picture; for them a star
            // takes the two-field base of kind 7.
            if (o.kind == CellKind::Star) o.sprite = 641;
        }
        draw(o.sprite, o.x, o.y);
        break;
    default:
        break;
    }
}

void runMachine(bool twoFields) {
    vsMachine = twoFields;
    for (int i = 0; i < 2; ++i) {
        const PlayerRecord& p = players[i];
        if (p.shotsToDrop == 2) {
            // At 2 the offset changes every three frames, at 1 every frame, so the shake quickens.
            shake[i] = shakeOffsets[(p.frameCount / 3) % 4];
        } else if (p.shotsToDrop == 1) {
            shake[i] = shakeOffsets[p.frameCount % 4];
        } else {
            shake[i] = 0;
        }
    }
    if (!twoFields) {
        // The lowered ceiling hangs above the field, one piece a row it has come down.
        const int d = players[0].ceilingDrop;
        if (d > 0 && (fieldLayout == 0 || fieldLayout == 1)) {
            const int x = fieldLayout == 0 ? 24 : 96;
            const int last = fieldLayout == 0 ? 848 : 845;
            if (d == 1) {
                playPictureAt(last, x, 22);
            } else {
                // A drop of 3 in layout 0 draws 847 at y 22 and then 846 at y 36; a drop of 2
                // skips the loop and draws 846 alone at y 22.
                for (int i = 0; i <= d - 3; ++i) playPictureAt(last - 1, x, 22 + 14 * i);
                playPictureAt(last - 2, x, 22 + 14 * (d - 2));
            }
        }
    }
    for (int i = 0; i < MAX_BUBBLE_OBJECTS; ++i) {
        if (bubbleObjects[i].kind != CellKind::Empty) stepObject(i);
    }
}

}  // namespace

void resetBubbleObjects() {
    for (auto& o : bubbleObjects) o = BubbleObject{};
    for (auto& p : players) {
        for (auto& s : p.scriptedColours) s.colour = CellKind::Empty;
        p.ceilingDrop = 0;
    }
}

std::int16_t spawnFreeObject(std::int16_t kind, std::int16_t x, std::int16_t y, std::int16_t state,
                             std::int16_t sprite, int fromTop) {
    // Anything but an attack flight counts as an effect here and gives up when the table is full.
    const int slot = takeSlot(fromTop, state != ObjectState::AttackFlight);
    if (slot < 0) return -1;
    BubbleObject& o = bubbleObjects[slot];
    o.owner = currentPlayer;
    o.kind = kind;
    o.x = x;
    o.y = y;
    o.state = state;
    o.sprite = sprite;
    o.counter = 0;
    clearObjectMotion(static_cast<std::int16_t>(slot));
    std::int16_t c = x, r = y;
    pixelToCell(c, r);
    o.col = c;
    o.row = r;
    return static_cast<std::int16_t>(slot);
}

std::int16_t spawnGridObject(std::int16_t kind, std::int16_t col, std::int16_t row, std::int16_t state,
                             std::int16_t sprite, int fromTop) {
    if (col < 0 || col >= 20 || row < 0 || row >= 20) return -1;
    // The slot is secured before the grid is written, so a failed spawn leaves the field
    // unchanged.
    const int slot = takeSlot(fromTop, false);
    if (slot < 0) return -1;
    BubbleObject& o = bubbleObjects[slot];
    PlayerRecord& p = player();
    o.owner = currentPlayer;
    o.kind = kind;
    p.grid[col][row] = kind;
    p.gridObject[col][row] = static_cast<std::int16_t>(slot);
    o.col = col;
    o.row = row;
    std::int16_t x = col, y = row;
    cellToPixel(x, y);
    o.x = x;
    o.y = y;
    o.state = state;
    o.sprite = sprite;
    o.counter = 0;
    clearObjectMotion(static_cast<std::int16_t>(slot));
    // Doubled like the cut in cutCellFromRegion, so the same square can be removed later.
    if (p.fieldRegion) p.fieldRegion->addSquare(2 * x, 2 * y);
    return static_cast<std::int16_t>(slot);
}

void clearObjectMotion(std::int16_t slot) {
    BubbleObject& o = bubbleObjects[slot];
    o.ax = o.ay = o.vx = o.vy = 0;
}

BubbleObject* object(std::int16_t slot) {
    return slot >= 0 && slot < MAX_BUBBLE_OBJECTS ? &bubbleObjects[slot] : nullptr;
}

void spawnText16Centred(int x, int y, const char* text) {
    if (!text) return;
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; text[i]; ++i) {
        const int p = text16Picture(text[i]);
        // Skipped characters still take their 16 pixels. Three letters land at x - 16, x and x +
        // 16.
        if (p < 0) continue;
        // A letter that finds no free slot is simply not shown.
        spawnFreeObject(CellKind::Effect, static_cast<std::int16_t>(x + 8 - 8 * n + 16 * i),
                        static_cast<std::int16_t>(y), ObjectState::Still, static_cast<std::int16_t>(p), 1);
    }
}

void spawnFlyInText(std::int16_t x, std::int16_t y, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > 'Z') continue;
        const std::int16_t slot = spawnFreeObject(CellKind::Effect, x - 4 * n + 4 + 8 * i, y + 72 + 12 * i,
                                                  ObjectState::FlyIn, c + 76, 1);
        if (BubbleObject* o = object(slot)) {
            o->vy = -12;
            o->counter = static_cast<std::int16_t>(i + 6);
        }
    }
}

void updateBubbleObjects() { runMachine(false); }
void updateVsBubbleObjects() { runMachine(true); }
