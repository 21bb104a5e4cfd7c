/*
 * Fetches the host's version word in the export, so the classification itself depends on its
 * argument alone.
 */
#include "envprobe.h"

#include "host/system.h"

namespace envprobe {

std::int32_t classifyVersion(std::uint32_t versionWord) {
    const std::uint32_t major = versionWord & 0xFF;
    const bool consumerFamily = (versionWord & 0x80000000u) != 0;
    // Age is tested before family: 0x80000003 gives 0, 0x80000004 gives 1.
    if (major < 4) return 0;
    return consumerFamily ? 1 : 2;
}

}  // namespace envprobe

extern "C" __attribute__((visibility("default"))) std::int32_t getEnvprobe() {
    return envprobe::classifyVersion(host::versionWord());
}
