/*
 * Plays numbered sound effects through DirectSound, each loaded from a WAVE resource on first use
 * and kept in a slot. A request checks the number and the sound switch, fills the slot if it is
 * empty, picks one of the effect's buffers and starts it. Character voices are looked up in a
 * table and then take the same path, or go through the scheduler when they come late.
 * initDirectSound has to succeed before an effect can load, because each buffer is made by the
 * shared device. The effect objects keep pointers into the resource data, which refill a buffer
 * whose memory DirectSound has taken away.
 */
#include "platform/sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/resources.h"
#include "host/system.h"
#include "platform/clock.h"
#include "platform/game_state.h"
#include "platform/startup.h"
#include "play/player_record.h"
#include "resources/wave_resources.h"

// Set by initDirectSound and empty again after releaseDirectSound; with no device createWaveBuffer
// fails with the error box.
std::unique_ptr<host::SoundDevice> directSound;
// These pointers own their objects: freeSound and clearSoundEffects destroy them, and null marks
// an effect that is not loaded.
SoundObject* soundEffects[SOUND_SLOTS] = {};
std::int16_t lastSound = 0;

namespace {

bool validEffect(int n) { return n >= 1 && n <= SOUND_SLOTS; }

// Puts a little-endian number together byte by byte, so p needs no alignment: bytes 24 08 00 00
// (hex) give 0x824, or 2084.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// "SE04" is effect 5: the number its starts are traced with.
int effectNumberOf(const char* name) {
    // The tests run left to right, so a short name stops at its terminator and nothing past it is
    // read.
    if (!name || (name[0] != 'S' && name[0] != 's') || (name[1] != 'E' && name[1] != 'e')) return 0;
    char* end = nullptr;
    const long v = std::strtol(name + 2, &end, 10);
    // Left-over characters or a number outside 0..79 give 0: "SE79" is effect 80, while "SE80" and
    // "SE04x" have no number.
    return end && *end == '\0' && v >= 0 && v < SOUND_SLOTS ? static_cast<int>(v) + 1 : 0;
}

void errorBox() { host::messageBox(mainWindow, "error", "zd"); }

void playEffect(int n, host::DsPlay flags) {
    if (!validEffect(n)) return;
    // Noted before the sound switch is tested, so lastSound changes even while sound is off.
    lastSound = static_cast<std::int16_t>(n);
    if (!soundOn) return;
    // Returns at once when the slot is filled. After a failed load the slot is still null, which
    // playSoundObject answers with false.
    loadSound(n);
    playSoundObject(soundEffects[n - 1], flags);
}

}  // namespace

int initDirectSound() {
    // Emptied before a device is made, so no buffer from an earlier device stays in a slot.
    clearSoundEffects();
    if (host::createSoundDevice(directSound) != host::DsResult::DS_OK) return 0;
    if (directSound->setCooperativeLevel(mainWindow, host::DsCooperative::DSSCL_NORMAL) != host::DsResult::DS_OK) {
        // Dropping the device here keeps one rule: after this function, directSound is set only if
        // both steps worked.
        directSound.reset();
        return 0;
    }
    return 1;
}

// The objects stay: the program ends right after, and their buffers fall silent with the device.
void releaseDirectSound() { directSound.reset(); }

void clearSoundEffects() {
    // The loop variable is a reference to the pointer, so the null below lands in the array
    // itself. Empty slots need no test, as deleting null does nothing.
    for (auto*& slot : soundEffects) {
        destroySoundObject(slot);
        slot = nullptr;
    }
}

void loadSound(int n) {
    if (!validEffect(n) || soundEffects[n - 1]) return;
    char name[8];
    // Resource names count from 0 and effects from 1: effect 13 loads "SE12". With n at most 80
    // the name takes four characters and its terminator.
    std::snprintf(name, sizeof name, "SE%02d", n - 1);
    soundEffects[n - 1] = createSoundObject(directSound.get(), name, SOUND_BUFFERS);
    // The slot stays empty, so the next request of the effect tries (and beeps) again.
    if (!soundEffects[n - 1]) host::beep(0, 0);
}

void freeSound(int n) {
    if (!validEffect(n) || !soundEffects[n - 1]) return;
    destroySoundObject(soundEffects[n - 1]);
    // Without this the slot would keep a dangling pointer; once it is null, the next play loads
    // the effect again.
    soundEffects[n - 1] = nullptr;
}

void playSound(int n) { playEffect(n, host::DsPlay::None); }
void playSoundLoop(int n) { playEffect(n, host::DsPlay::DSBPLAY_LOOPING); }

bool isSoundPlaying(int n) {
    if (!validEffect(n) || !soundOn) return false;
    SoundObject* o = soundEffects[n - 1];
    // Asks only the buffer chosen last; older copies of the effect that may still sound are not
    // looked at.
    if (!o || !o->buffers[o->currentIndex]) return false;
    host::DsStatus status = host::DsStatus::None;
    if (o->buffers[o->currentIndex]->getStatus(&status) != host::DsResult::DS_OK) return false;
    return any(status & host::DsStatus::DSBSTATUS_PLAYING);
}

namespace {

// Each character's voices by event: two numbers draw one of them, one number plays it, none is
// silence. Character 5's third voice comes four frames late.
struct Voice {
    std::int16_t first, second;
};
// Rows are characters and columns are voice events. Effects count from 1, so 0 can stand for
// "none": character 0 draws 13 or 14 for event 0 and plays 14 for event 1, and character 2 is
// silent for events 1 and 2.
constexpr Voice kVoices[16][3] = {
    {{13, 14}, {14, 0}, {27, 0}}, {{28, 29}, {29, 0}, {30, 0}}, {{31, 32}, {}, {}}, {{33, 34}, {}, {}},
    {{35, 36}, {}, {}},           {{37, 0}, {}, {38, 0}},       {{39, 0}, {}, {}},  {{41, 42}, {}, {}},
    {{43, 44}, {}, {}},           {{45, 0}, {}, {}},            {{47, 48}, {}, {}}, {{49, 50}, {}, {}},
    {{57, 58}, {}, {}},           {{53, 54}, {}, {}},           {{55, 56}, {}, {}}, {{51, 52}, {}, {}},
};
constexpr int kLateVoiceCharacter = 5;
constexpr int kLateVoiceEvent = 2;
constexpr int kLateVoiceFrames = 4;

}  // namespace

void playCharacterVoice(int voiceEvent) {
    const int character = player().character;
    // The limits match the table's 16 rows and 3 columns; anything else would index outside it.
    if (character < 0 || character > 15 || voiceEvent < 0 || voiceEvent > 2) return;
    const Voice v = kVoices[character][voiceEvent];
    if (!v.first) return;
    // Effect 38 is handed to the scheduler with a delay of 4 frames; the return keeps it from also
    // being played now.
    if (character == kLateVoiceCharacter && voiceEvent == kLateVoiceEvent) {
        scheduleSound(currentPlayer, kLateVoiceFrames, v.first);
        return;
    }
    playSound(v.second ? pickRandom(v.first, v.second) : v.first);
}

// Builds a complete object or none: buffer 0 is filled from the resource, the others are
// duplicated from it, and a buffer that cannot be made destroys the whole object. The caller owns
// the result.
SoundObject* createSoundObject(host::SoundDevice* ds, const char* name, int count) {
    const std::uint8_t* samples = nullptr;
    std::uint32_t size = 0;
    // Looked up first, so a missing resource returns null before createWaveBuffer can show its
    // error box.
    if (!findWaveResource(name, nullptr, &samples, &size)) return nullptr;
    if (count < 1) count = 1;
    auto* o = new SoundObject;
    // Points into the resource and is not owned; getFreeSoundBuffer reads it again when a buffer
    // was lost.
    o->dataPtr = samples;
    o->dataSize = static_cast<std::int32_t>(size);
    o->bufferCount = count;
    o->buffers.resize(static_cast<std::size_t>(count));
    // Also covers a null device: createWaveBuffer then returns nothing, and the loop that calls
    // through ds is not reached.
    o->buffers[0] = createWaveBuffer(ds, name);
    // Without its first buffer the object could never play: it is not kept.
    if (!o->buffers[0]) {
        destroySoundObject(o);
        return nullptr;
    }
    for (int i = 1; i < count; ++i) {
        if (ds->duplicateSoundBuffer(*o->buffers[0], o->buffers[i]) != host::DsResult::DS_OK) {
            // When duplicating fails, this copy gets a buffer of its own, filled from the
            // resource.
            o->buffers[i] = createWaveBuffer(ds, name);
            if (!o->buffers[i]) {
                destroySoundObject(o);
                return nullptr;
            }
        }
    }
    return o;
}

// The buffers go with the object through their unique_ptrs; the resource samples stay.
void destroySoundObject(SoundObject* object) { delete object; }

bool playSoundObject(SoundObject* object, host::DsPlay flags) {
    if (!object) return false;
    // Looped play only for a single-buffer effect: copies of a looping effect would pile up.
    if (any(flags & host::DsPlay::DSBPLAY_LOOPING) && object->bufferCount != 1) return false;
    host::SoundBuffer* b = getFreeSoundBuffer(object);
    return b && b->play(0, 0, flags) == host::DsResult::DS_OK;
}

// Returns a buffer ready to play, or null. currentIndex moves on only while the current buffer
// still plays, and wraps: with 4 copies, index 3 is followed by 0. The object keeps ownership of
// the buffer.
host::SoundBuffer* getFreeSoundBuffer(SoundObject* object) {
    if (!object) return nullptr;
    host::SoundBuffer* b = object->buffers[object->currentIndex].get();
    if (!b) return nullptr;
    auto statusOf = [](host::SoundBuffer* buffer) {
        host::DsStatus s = host::DsStatus::None;
        // A failed query counts as neither playing nor lost, so the buffer is handed out as it is.
        return buffer->getStatus(&s) == host::DsResult::DS_OK ? s : host::DsStatus::None;
    };
    host::DsStatus status = statusOf(b);
    if (any(status & host::DsStatus::DSBSTATUS_PLAYING)) {
        // A single-buffer effect is not restarted; otherwise the next copy, cut short if it plays.
        if (object->bufferCount == 1) return nullptr;
        object->currentIndex = (object->currentIndex + 1) % object->bufferCount;
        b = object->buffers[object->currentIndex].get();
        if (!b) return nullptr;
        // Read again for the newly chosen buffer, because the lost test below must judge the
        // buffer that is returned.
        status = statusOf(b);
        if (any(status & host::DsStatus::DSBSTATUS_PLAYING)) {
            b->stop();
            // Stopping leaves the play position where it was; without the rewind the effect would
            // go on from its middle.
            b->setCurrentPosition(0);
        }
    }
    if (any(status & host::DsStatus::DSBSTATUS_BUFFERLOST)) {
        // Restoring gives back the memory but not its contents, so the samples must be written
        // again before playing.
        if (b->restore() != host::DsResult::DS_OK) return nullptr;
        if (!fillWaveBuffer(b, object->dataPtr, static_cast<std::uint32_t>(object->dataSize))) return nullptr;
    }
    return b;
}

bool stopSoundObject(SoundObject* object) {
    if (!object) return false;
    for (auto& b : object->buffers) {
        if (!b) continue;
        b->stop();
        b->setCurrentPosition(0);
    }
    return true;
}

std::unique_ptr<host::SoundBuffer> createWaveBuffer(host::SoundDevice* ds, const char* name) {
    host::WaveFormat format{};
    const std::uint8_t* samples = nullptr;
    std::uint32_t size = 0;
    if (!ds || !findWaveResource(name, &format, &samples, &size)) {
        errorBox();
        return nullptr;
    }
    host::BufferDesc desc;
    // DirectSound lets frequency, pan and volume be changed only on a buffer created with these
    // control flags.
    desc.flags = host::DsCaps::DSBCAPS_STATIC | host::DsCaps::DSBCAPS_CTRLFREQUENCY | host::DsCaps::DSBCAPS_CTRLPAN |
                 host::DsCaps::DSBCAPS_CTRLVOLUME | host::DsCaps::DSBCAPS_GETCURRENTPOSITION2;
    desc.bufferBytes = size;
    desc.format = &format;
    std::unique_ptr<host::SoundBuffer> buffer;
    if (ds->createSoundBuffer(desc, buffer) != host::DsResult::DS_OK || !buffer) {
        errorBox();
        return nullptr;
    }
    if (!fillWaveBuffer(buffer.get(), samples, size)) {
        errorBox();
        return nullptr;
    }
    host::setTraceNumber(*buffer, effectNumberOf(name));
    return buffer;
}

bool reloadWaveBuffer(host::SoundBuffer* buffer, const char* name) {
    const std::uint8_t* samples = nullptr;
    std::uint32_t size = 0;
    if (!buffer || !findWaveResource(name, nullptr, &samples, &size)) return false;
    // Must come before the fill, since a lost buffer cannot be locked.
    if (buffer->restore() != host::DsResult::DS_OK) return false;
    return fillWaveBuffer(buffer, samples, size);
}

bool findWaveResource(const char* name, host::WaveFormat* format, const std::uint8_t** samples, std::uint32_t* size) {
    // Runs before each lookup, so callers need no set-up step of their own. The samples found are
    // a pointer into the resource, not a copy.
    registerWaveResources();
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    if (!host::findResource(name, "WAVE", &data, &dataSize)) return false;
    return parseWaveData(data, dataSize, format, samples, size);
}

bool parseWaveData(const std::uint8_t* data, std::size_t dataSize, host::WaveFormat* format,
                   const std::uint8_t** samples, std::uint32_t* size) {
    // Cleared first, so a refused header leaves no stale pointer or size behind.
    if (samples) *samples = nullptr;
    if (size) *size = 0;
    if (!data || dataSize < 12) return false;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    // The walk ends at the end of the RIFF chunk, or of the resource when that comes first.
    const std::uint64_t riffEnd = 8 + std::uint64_t{readU32(data + 4)};
    // The RIFF size leaves out the first 8 bytes: a stored size of 2084 ends the chunk at 2092.
    // The sums are 64-bit, so a huge stored size cannot wrap round.
    const std::uint64_t end = std::min<std::uint64_t>(riffEnd, dataSize);
    bool formatFound = false, samplesFound = false, sizeFound = false;
    std::uint64_t pos = 12;
    while (pos + 8 <= end) {
        const std::uint8_t* chunk = data + pos;
        const std::uint64_t chunkSize = readU32(chunk + 4);
        const std::uint64_t body = pos + 8;
        if (body + chunkSize > end) return false;  // a chunk that runs past the end is broken
        if (std::memcmp(chunk, "fmt ", 4) == 0 && format && !formatFound) {
            // Only PCM, with the whole 16-byte format record.
            if (chunkSize < sizeof(host::WaveFormat)) return false;
            std::memcpy(format, data + body, sizeof(host::WaveFormat));
            if (format->formatTag != host::WAVE_FORMAT_PCM) return false;
            formatFound = true;
            // The chunks may come in either order; the walk stops as soon as everything asked for
            // is found.
            if ((samplesFound || !samples) && (sizeFound || !size)) return true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && ((samples && !samplesFound) || (size && !sizeFound))) {
            if (samples) *samples = data + body;
            if (size) *size = static_cast<std::uint32_t>(chunkSize);
            samplesFound = sizeFound = true;
            if (formatFound || !format) return true;
        }
        // Chunks start on even offsets, so an odd size has a padding byte: a 5-byte chunk with its
        // body at 20 is followed by one at 26.
        pos = body + chunkSize + (chunkSize & 1);
    }
    // Reached when something asked for is absent. Samples and size may already be set by then, so
    // callers must go by the result.
    return false;
}

bool fillWaveBuffer(host::SoundBuffer* buffer, const std::uint8_t* samples, std::uint32_t size) {
    if (!buffer || !samples || size == 0) return false;
    void* p1 = nullptr;
    void* p2 = nullptr;
    std::uint32_t n1 = 0, n2 = 0;
    if (buffer->lock(0, size, &p1, &n1, &p2, &n2) != host::DsResult::DS_OK) return false;
    // A lock may come back in two parts where the buffer wraps. For 100 bytes with n1 at 60, the
    // first copy takes 60 and the second the remaining 40, from samples + 60.
    std::memcpy(p1, samples, std::min(n1, size));
    if (p2 && n2 && n1 < size) std::memcpy(p2, samples + n1, std::min(n2, size - n1));
    buffer->unlock(p1, n1, p2, n2);
    return true;
}
