#include "platform/sound.h"

#include <memory>

#include "host/dsound.h"

namespace {
std::unique_ptr<host::SoundDevice> soundDevice;
}

int initDirectSound() { return host::createSoundDevice(soundDevice) == host::DsResult::DS_OK ? 1 : 0; }
void releaseDirectSound() { soundDevice.reset(); }
void clearSoundEffects() {}
void loadSound(int) {}
void playSound(int) {}
