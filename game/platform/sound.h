// Sound effects from the program's WAVE resources, and the characters' voices.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/dsound.h"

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
