#include <gtest/gtest.h>

#include "envprobe.h"
#include "host/system.h"

TEST(Envprobe, ClassifiesByFamilyAndMajorVersionOnly) {
    struct Case {
        std::uint32_t version;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0x00000004u, 2},  // NT family, 4.0
        {0x05650A04u, 2},  // NT family, 4.10 build 0x0565: minor and build ignored
        {0x00000005u, 2},  // NT family, 5
        {0x00003303u, 0},  // NT 3.51
        {0xC0000004u, 1},  // consumer family, 4.0
        {0xC3FF5A04u, 1},  // consumer family, 4.90 with any build bits
        {0x80000A03u, 0},  // the 32-bit layer over version 3.10
        {0x800000FFu, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(envprobe::classifyVersion(c.version), c.expected) << std::hex << c.version;
}

TEST(Envprobe, ExportAnswersForThisHost) {
    EXPECT_EQ(getEnvprobe(), envprobe::classifyVersion(host::versionWord()));
}
