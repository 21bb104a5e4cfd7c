// WAVE resources and sound buffers: the input is the resource "SE00" (effect 1). Its format and
// samples are parsed, and the effect is loaded into its sound object, played past the number of its
// buffers, looped, asked after, stopped and freed.
#include <cstdint>

#include "fuzz_support.h"
#include "host/dsound.h"
#include "host/resources.h"
#include "platform/game_state.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return initDirectSound() == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::WaveFormat format{};
    const std::uint8_t* samples = nullptr;
    std::uint32_t bytes = 0;
    parseWaveData(data, size, &format, &samples, &bytes);
    parseWaveData(data, size, nullptr, &samples, nullptr);
    parseWaveData(data, size, &format, nullptr, nullptr);

    const host::ResourceEntry entry{"WAVE", "SE00", data, size};
    host::addResources(&entry, 1);
    soundOn = 1;
    for (int i = 0; i < 6; ++i) playSound(1);
    isSoundPlaying(1);
    playSoundLoop(1);
    if (soundEffects[0]) {
        stopSoundObject(soundEffects[0]);
        reloadWaveBuffer(soundEffects[0]->buffers[0].get(), "SE00");
    }
    freeSound(1);
    SoundObject* single = createSoundObject(directSound.get(), "SE00", 1);
    playSoundObject(single, host::DsPlay::DSBPLAY_LOOPING);
    destroySoundObject(single);
    host::removeResources(&entry);
    return 0;
}
