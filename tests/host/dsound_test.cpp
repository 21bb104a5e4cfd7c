/*
 * Checks sound buffers by their status, position and trace lines, so nothing has to be heard. The
 * fixture makes a device and points the trace at a list; the tests fill buffers through lock and
 * unlock, start them, and let the host clock pass the buffer's playing time. Lengths in bytes and
 * in milliseconds are tied together by one fixed format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/dsound.h"
#include "settings.h"
#include "trace.h"

namespace {

// At file level because the trace takes a plain function, which has no fixture to write to.
std::vector<std::string> traced;
void tap(const std::string& line) { traced.push_back(line); }

// One byte per sample at 22050 samples a second, so byte counts and sample counts are the same.
constexpr host::WaveFormat kMono8{host::WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8};

struct Dsound : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(host::createSoundDevice(device), host::DsResult::DS_OK);
        traced.clear();
        host::detail::setTraceTap(tap);
    }
    void TearDown() override { host::detail::setTraceTap(nullptr); }

    // A buffer of `ms` milliseconds of 8-bit mono, filled with `value`.
    std::unique_ptr<host::SoundBuffer> buffer(std::uint32_t ms, std::uint8_t value) {
        host::BufferDesc desc;
        desc.flags = host::DsCaps::DSBCAPS_STATIC;
        // 200 ms gives 4410 bytes and 100 ms gives 2205. The product is formed in 32 bits, which
        // is enough for up to about 194 seconds.
        desc.bufferBytes = 22050 * ms / 1000;
        desc.format = &kMono8;
        std::unique_ptr<host::SoundBuffer> b;
        EXPECT_EQ(device->createSoundBuffer(desc, b), host::DsResult::DS_OK);
        void* p1 = nullptr;
        std::uint32_t n1 = 0;
        // Locking from offset 0 cannot wrap around the end, so there is no second region to ask
        // for.
        EXPECT_EQ(b->lock(0, desc.bufferBytes, &p1, &n1, nullptr, nullptr), host::DsResult::DS_OK);
        std::memset(p1, value, n1);
        b->unlock(p1, n1, nullptr, 0);
        return b;
    }

    static bool playing(host::SoundBuffer& b) {
        host::DsStatus s = host::DsStatus::None;
        EXPECT_EQ(b.getStatus(&s), host::DsResult::DS_OK);
        // The status is a set of flags, as a looping buffer may carry others beside the playing
        // one, so a single bit is tested.
        return any(s & host::DsStatus::DSBSTATUS_PLAYING);
    }
    static void advance(std::uint64_t ms) {
        const std::uint64_t end = host::millis() + ms;
        // Reading the clock is all the loop does; it ends when millis() reaches the target.
        while (host::millis() < end) {
        }
    }

    std::unique_ptr<host::SoundDevice> device;
};

}  // namespace

TEST_F(Dsound, DuplicatesShareTheSamplesAndPlayOnTheirOwn) {
    auto original = buffer(200, 0x40);
    std::unique_ptr<host::SoundBuffer> copy;
    ASSERT_EQ(device->duplicateSoundBuffer(*original, copy), host::DsResult::DS_OK);
    // Written through the original, read through the copy: one set of samples.
    void* p = nullptr;
    std::uint32_t n = 0;
    ASSERT_EQ(original->lock(0, 4, &p, &n, nullptr, nullptr), host::DsResult::DS_OK);
    std::memcpy(p, "\x11\x22\x33\x44", 4);
    original->unlock(p, n, nullptr, 0);
    ASSERT_EQ(copy->lock(0, 4, &p, &n, nullptr, nullptr), host::DsResult::DS_OK);
    EXPECT_EQ(std::memcmp(p, "\x11\x22\x33\x44", 4), 0);
    copy->unlock(p, n, nullptr, 0);

    // The number is set after the copy was made, and still both plays are traced with it, so the
    // two buffers share it as they share the samples.
    host::setTraceNumber(*original, 7);
    ASSERT_EQ(original->play(0, 0, host::DsPlay::None), host::DsResult::DS_OK);
    EXPECT_TRUE(playing(*original));
    EXPECT_FALSE(playing(*copy));
    ASSERT_EQ(copy->play(0, 0, host::DsPlay::None), host::DsResult::DS_OK);
    EXPECT_EQ(traced, (std::vector<std::string>{"sound 7", "sound 7"}));  // the copy keeps the number
}

TEST_F(Dsound, ABufferPlaysForItsLengthInVirtualTime) {
    auto once = buffer(100, 0x80);
    auto looped = buffer(100, 0x80);
    ASSERT_EQ(once->play(0, 0, host::DsPlay::None), host::DsResult::DS_OK);
    ASSERT_EQ(looped->play(0, 0, host::DsPlay::DSBPLAY_LOOPING), host::DsResult::DS_OK);
    advance(50);
    EXPECT_TRUE(playing(*once));
    std::uint32_t position = 0;
    once->getCurrentPosition(&position, nullptr);
    // At least 40 of the 50 ms must have played: 882 bytes, where the exact figure would be about
    // 1102. The gap leaves room for coarse steps.
    EXPECT_GT(position, 22050u * 40 / 1000);
    // Now 110 ms in total, past the 100 ms length: the single play has ended and the looped one
    // has started over.
    advance(60);
    EXPECT_FALSE(playing(*once));
    EXPECT_TRUE(playing(*looped));
    looped->stop();
    EXPECT_FALSE(playing(*looped));
    // Stopped then rewound: it plays its whole length again.
    looped->setCurrentPosition(0);
    // The loop stopped about 10 ms into its second round. Without the rewind some 90 ms would
    // remain, so still playing after 90 ms shows that it began at 0.
    looped->play(0, 0, host::DsPlay::None);
    advance(90);
    EXPECT_TRUE(playing(*looped));
}

TEST_F(Dsound, RefusesWhatItCannotPlay) {
    host::WaveFormat bad = kMono8;
    bad.formatTag = 3;
    host::BufferDesc desc;
    desc.bufferBytes = 100;
    desc.format = &bad;
    std::unique_ptr<host::SoundBuffer> b;
    EXPECT_EQ(device->createSoundBuffer(desc, b), host::DsResult::DSERR_BADFORMAT);
    EXPECT_EQ(b, nullptr);
    // The format is valid again, so the zero length is the one thing left to refuse, and it has
    // its own error code.
    desc.format = &kMono8;
    desc.bufferBytes = 0;
    EXPECT_EQ(device->createSoundBuffer(desc, b), host::DsResult::DSERR_INVALIDPARAM);

    setenv("ZINDLE_FAULT", "dsound-init", 1);
    host::detail::reloadSettings();
    std::unique_ptr<host::SoundDevice> none;
    EXPECT_EQ(host::createSoundDevice(none), host::DsResult::DSERR_NODRIVER);
    // Settings outlast the test and the fixture does not reload them, so the fault is lifted here;
    // otherwise the next SetUp could not create its device.
    unsetenv("ZINDLE_FAULT");
    host::detail::reloadSettings();
}
