#include "host/dsound.h"

#include "settings.h"

namespace host {

DsResult createSoundDevice(std::unique_ptr<SoundDevice>& out) {
    if (detail::faultActive("dsound-init")) return DsResult::DSERR_NODRIVER;
    out = std::make_unique<SoundDevice>();
    return DsResult::DS_OK;
}

}  // namespace host
