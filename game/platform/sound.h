// Sound effects from the program's WAVE resources, and the characters' voices.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/dsound.h"

// The sound effects the game plays by number, in the order of the resources. The characters' voices
// (13, 14 and 27 to 58) are chosen by the voice table and the character assets.
namespace Sfx {
enum : std::int16_t {
    Fire = 1,
    Tick = 3,          // a wall bounce, the launcher's hurry-up, the continue count-down
    PopAndDrop = 5,    // a match that dropped bubbles
    Hop = 6,           // garbage bubbles rise; a hop in the opening
    LastShot = 7,      // one shot left before the ceiling comes down
    CeilingDown = 8,
    Pop = 9,           // a match that dropped nothing
    DroppedLand = 10,  // the dropped bubbles land, a few frames after the drop
    Confirm = 11,      // a choice confirmed; a continue taken
    Start = 12,
    Footstep = 15,
    FieldLost = 17,    // the bubbles reached the bottom line
    LauncherTurn = 18,
    HardLanding = 19,  // a character lands on the field's frame
    Ready = 20,        // the "READY" letters fly in
    ReadyBurst = 21,   // and burst
    RoundLost = 22,
    Erase = 23,        // a star or a piercing bubble erases its colour
    PiercingBuzz = 24, // asked for in looped play when a piercing bubble is fired
    Alarm = 25,
    StageClear = 26,
    OpeningJingle = 59,
};
}  // namespace Sfx

inline constexpr int SOUND_SLOTS = 80;
inline constexpr int SOUND_BUFFERS = 4;

// One effect: copies of one buffer, so that the effect can overlap itself.
struct SoundObject {
    const std::uint8_t* dataPtr = nullptr;  // the samples inside the resource
    std::int32_t dataSize = 0;
    std::int32_t bufferCount = 0;
    std::int32_t currentIndex = 0;  // the buffer played last
    std::vector<std::unique_ptr<host::SoundBuffer>> buffers;
};

extern std::unique_ptr<host::SoundDevice> directSound;
// Slot n - 1 holds effect n's object, or nothing.
extern SoundObject* soundEffects[SOUND_SLOTS];
extern std::int16_t lastSound;

// Sets up DirectSound; 1 on success.
int initDirectSound();
void releaseDirectSound();
// Empties the 80 effect slots.
void clearSoundEffects();
void loadSound(int n);
void freeSound(int n);
void playSound(int n);
void playSoundLoop(int n);
bool isSoundPlaying(int n);
// Plays a voice of the current player's character for voice event 0, 1 or 2.
void playCharacterVoice(int voiceEvent);

SoundObject* createSoundObject(host::SoundDevice* ds, const char* name, int count);
void destroySoundObject(SoundObject* object);
bool playSoundObject(SoundObject* object, host::DsPlay flags);
host::SoundBuffer* getFreeSoundBuffer(SoundObject* object);
bool stopSoundObject(SoundObject* object);
std::unique_ptr<host::SoundBuffer> createWaveBuffer(host::SoundDevice* ds, const char* name);
bool reloadWaveBuffer(host::SoundBuffer* buffer, const char* name);
bool findWaveResource(const char* name, host::WaveFormat* format, const std::uint8_t** samples, std::uint32_t* size);
// Walks a RIFF image of `dataSize` bytes for its "fmt " and "data" chunks; any output may be null.
bool parseWaveData(const std::uint8_t* data, std::size_t dataSize, host::WaveFormat* format,
                   const std::uint8_t** samples, std::uint32_t* size);
bool fillWaveBuffer(host::SoundBuffer* buffer, const std::uint8_t* samples, std::uint32_t size);
