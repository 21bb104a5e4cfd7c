#include "platform/sound.h"

#include <memory>

#include "host/dsound.h"

namespace {
std::unique_ptr<host::SoundDevice> soundDevice;
}

// Until the effects are built: the device opens and nothing plays.
int initDirectSound() { return host::createSoundDevice(soundDevice) == host::DsResult::DS_OK ? 1 : 0; }
void releaseDirectSound() { soundDevice.reset(); }
void clearSoundEffects() {}
void loadSound(int) {}
void freeSound(int) {}
void playSound(int) {}
void playSoundLoop(int) {}
bool isSoundPlaying(int) { return false; }
void playCharacterVoice(int) {}
