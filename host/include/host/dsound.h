// Stands in for DirectSound: the sound device, static buffers, duplicates, play/stop/status, loss.
#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "host/window.h"

namespace host {

enum class DsResult : std::uint32_t {
    DS_OK = 0,
    DSERR_GENERIC = 0x80004005u,
    DSERR_OUTOFMEMORY = 0x8007000Eu,
    DSERR_INVALIDPARAM = 0x80070057u,
    DSERR_BADFORMAT = 0x88780064u,
    DSERR_INVALIDCALL = 0x88780032u,
    DSERR_NODRIVER = 0x88780078u,
    DSERR_BUFFERLOST = 0x88780096u,
};

enum class DsCooperative : std::uint32_t { DSSCL_NORMAL = 1, DSSCL_PRIORITY = 2 };

enum class DsCaps : std::uint32_t {
    None = 0,
    DSBCAPS_STATIC = 0x00000002u,
    DSBCAPS_CTRLFREQUENCY = 0x00000020u,
    DSBCAPS_CTRLPAN = 0x00000040u,
    DSBCAPS_CTRLVOLUME = 0x00000080u,
    DSBCAPS_GETCURRENTPOSITION2 = 0x00010000u,
};

enum class DsPlay : std::uint32_t { None = 0, DSBPLAY_LOOPING = 0x1 };

enum class DsStatus : std::uint32_t {
    None = 0,
    DSBSTATUS_PLAYING = 0x1,
    DSBSTATUS_BUFFERLOST = 0x2,
    DSBSTATUS_LOOPING = 0x4,
};

template <typename E>
concept DsFlags = std::is_same_v<E, DsCaps> || std::is_same_v<E, DsPlay> || std::is_same_v<E, DsStatus>;
template <DsFlags E>
constexpr E operator|(E a, E b) { return static_cast<E>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); }
template <DsFlags E>
constexpr E operator&(E a, E b) { return static_cast<E>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)); }
template <DsFlags E>
constexpr bool any(E a) { return static_cast<std::uint32_t>(a) != 0; }

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

// The PCM format record of a "fmt " chunk (16 bytes).
struct WaveFormat {
    std::uint16_t formatTag;
    std::uint16_t channels;
    std::uint32_t samplesPerSec;
    std::uint32_t avgBytesPerSec;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
};
static_assert(sizeof(WaveFormat) == 16);

struct BufferDesc {
    std::uint32_t size = 20;  // of the record, as the game fills it in
    DsCaps flags = DsCaps::None;
    std::uint32_t bufferBytes = 0;
    std::uint32_t reserved = 0;
    const WaveFormat* format = nullptr;
};

// A static sound buffer. Duplicates share the original's samples; each buffer has its own play
// position and its own mixer channel, so copies of one sound overlap.
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Gives the bytes [offset, offset + bytes) of the buffer, in one or two parts (the second is
    // empty unless the range wraps round the end).
    virtual DsResult lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* size1, void** part2,
                          std::uint32_t* size2) = 0;
    // Ends a lock; what was written is what plays from now on (for every duplicate too).
    virtual DsResult unlock(void* part1, std::uint32_t size1, void* part2, std::uint32_t size2) = 0;
    virtual DsResult play(std::uint32_t reserved, std::uint32_t priority, DsPlay flags) = 0;
    virtual DsResult stop() = 0;
    virtual DsResult setCurrentPosition(std::uint32_t position) = 0;
    virtual DsResult getCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;
    virtual DsResult getStatus(DsStatus* status) = 0;
    virtual DsResult restore() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual DsResult setCooperativeLevel(WindowHandle window, DsCooperative level) = 0;
    virtual DsResult createSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& out) = 0;
    virtual DsResult duplicateSoundBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>& out) = 0;
};

// Opens the default sound device (fails with ZINDLE_FAULT=dsound-init). Without an audio output
// the device still opens and its buffers play silently for their length.
DsResult createSoundDevice(std::unique_ptr<SoundDevice>& out);

// The effect number that a buffer's starts are traced with ("sound <n>"); duplicates inherit it.
void setTraceNumber(SoundBuffer& buffer, int number);

}  // namespace host
