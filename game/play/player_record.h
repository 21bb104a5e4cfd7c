// The per-player play state and the two records. The platform's input poll, voices and shared random
// numbers read and write them, so this header leans on nothing but the field region and the moods.
#pragma once
#include <cstdint>

#include "play/field_region.h"
#include "play/moods.h"

struct ScriptedColour {
    std::int16_t colour;
    std::int16_t shotNumber;
};

struct GarbageSlot {
    std::int16_t row;
    std::int16_t kind;
    std::int16_t anim;
};

struct PlayerRecord {
    std::int32_t score;
    std::int32_t frameCount;
    std::int32_t lastShotFrame;
    std::int32_t roundStartTick;
    std::int16_t launcherX, launcherY;
    std::int16_t currentColour;
    std::int16_t nextColour;
    std::int16_t lastChosenColour;
    std::int16_t angle;
    std::int16_t shotsFired;
    std::int16_t character;
    std::int16_t mood;  // Mood::
    std::int16_t moodTimer;
    std::int16_t moodAnimFrame;
    ScriptedColour scriptedColours[10];
    std::int32_t colourPresent[12];
    std::int32_t colourAllowed[8];
    std::int32_t inputOpen;
    std::int32_t launcherReady;
    std::int32_t aimGuide;
    std::int32_t shotX, shotY;
    std::int32_t shotVX, shotVY;
    std::int16_t landCol, landRow;
    std::int16_t lastFreeX, lastFreeY;
    std::int16_t inputCode;  // InputCode:: (platform/input_codes.h)
    std::int32_t leftWall, rightWall;
    std::int16_t ceilingDrop;
    std::int16_t shotsToDrop;
    FieldRegion* fieldRegion;
    std::int32_t clearFrame, missFrame, continueDeadline, endFrame;
    std::int32_t timeBonus;
    std::int32_t soundFrame;
    std::int16_t soundId;
    std::int16_t grid[20][20];        // [column][row]
    std::int16_t gridObject[20][20];  // [column][row]
    std::int16_t roundsWon, matchesWon;
    std::int16_t garbagePending;
    std::int16_t garbageToSend;
    std::int16_t attackToggle;
    std::int16_t rndUpIndex, rndDownIndex;
    std::int16_t fireCooldown;
    std::int32_t guideOnTarget;
    GarbageSlot garbageSlots[8];
};

extern PlayerRecord players[2];
extern std::int16_t currentPlayer;

inline PlayerRecord& player() { return players[currentPlayer]; }

// Plays `sound` `delay` frames from now for the player (the round events play it); a later call
// replaces one not yet played.
void scheduleSound(std::int16_t player, std::int32_t delay, std::int16_t sound);
