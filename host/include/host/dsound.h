// Stands in for DirectSound: the sound device, static buffers, duplicates, play/stop/status, loss.
#pragma once
#include <cstdint>
#include <memory>

namespace host {

enum class DsResult : std::uint32_t {
    DS_OK = 0,
    DSERR_GENERIC = 0x80004005u,
    DSERR_NODRIVER = 0x88780078u,
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
};

// Opens the sound device (fails with ZINDLE_FAULT=dsound-init).
DsResult createSoundDevice(std::unique_ptr<SoundDevice>& out);

}  // namespace host
