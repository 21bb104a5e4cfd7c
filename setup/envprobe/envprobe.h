// Which family and age of the platform runs: the one export of libenvprobe.so.
#pragma once
#include <cstdint>

// 0: older than version 4; 1: the consumer family, version 4 or later; 2: the NT family, 4 or later.
extern "C" std::int32_t getEnvprobe();

namespace envprobe {
// The classification of one version word (major version in the low byte, top bit set on the
// consumer family).
std::int32_t classifyVersion(std::uint32_t versionWord);
}
