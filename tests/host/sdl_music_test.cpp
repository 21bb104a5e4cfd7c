// The SDL output's CD music, captured sample by sample through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio_backend.h"
#include "backend.h"
#include "mci_hooks.h"
#include "settings.h"
#include "support/test_dir.h"

namespace {

constexpr int kRate = 44100;  // the mixer's output: 16-bit stereo

class SdlMusic : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "SDL output test: plain build only";
#endif
        saved_ = std::make_unique<SavedEnvironment>(
            std::initializer_list<const char*>{"ZINDLE_HOST", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"});
        capture_ = makeTestDir("sdl_music") + "/out.raw";
        unsetenv("ZINDLE_HOST");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);  // the output runs as fast as it can
        host::detail::reloadSettings();
        host::detail::resetBackend();
    }
    void TearDown() override {
        if (!saved_) return;
        host::detail::backend().audio().stopTrack();
        host::detail::resetBackend();
        saved_.reset();
        host::detail::reloadSettings();
    }

    // The left channel of what the output wrote once it holds at least this many frames.
    std::vector<std::int16_t> captureFrames(std::size_t frames) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code ec;
        while (std::filesystem::file_size(capture_, ec) < frames * 4 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(capture_, std::ios::binary);
        std::vector<std::int16_t> stereo(frames * 2);
        in.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * 2));
        std::vector<std::int16_t> left(static_cast<std::size_t>(in.gcount()) / 4);
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
        return left;
    }

    std::unique_ptr<SavedEnvironment> saved_;
    std::string capture_;
};

// The shift of b against a (within +-range samples) at which 100 ms of them agree best, and how
// far they are apart there (mean absolute difference).
std::pair<int, double> bestShift(const std::vector<std::int16_t>& s, std::size_t a, std::size_t b, int range) {
    constexpr std::size_t kSpan = kRate / 10;
    std::pair<int, double> best{0, 1e30};
    for (int d = -range; d <= range; ++d) {
        double sum = 0;
        for (std::size_t k = 0; k < kSpan; ++k) sum += std::abs(s[a + k] - s[b + d + k]);
        if (sum / kSpan < best.second) best = {d, sum / kSpan};
    }
    return best;
}

double meanLevel(const std::vector<std::int16_t>& s, std::size_t a) {
    double sum = 0;
    for (std::size_t k = 0; k < kRate / 10; ++k) sum += std::abs(s[a + k]);
    return sum / (kRate / 10);
}

}  // namespace

// A looping track file, told to loop, goes on from its start with no gap: each time round, its
// start comes exactly one track length after the one before, sample for sample. (The track's own
// music rests for a few milliseconds before some bars, the last one too: that is no gap.)
TEST_F(SdlMusic, ALoopingTrackJoinsItselfWithoutAGap) {
    const std::string track = ZINDLE_BIN_DIR "/CD/track09.ogg";  // the route map's loop
    const std::uint32_t ms = host::detail::trackLengthMs(track);
    ASSERT_GT(ms, 30000u);
    const auto length = static_cast<std::size_t>(std::llround(ms / 1000.0 * kRate));
    host::detail::backend().audio().startTrack(track, 0, 1, true);
    const auto s = captureFrames(2 * length + kRate);
    ASSERT_EQ(s.size(), 2 * length + kRate) << "the disk output wrote too little";
    std::size_t start = 0;
    while (start < s.size() && std::abs(s[start]) <= 2) ++start;
    ASSERT_LT(start, std::size_t{kRate}) << "the track never started";
    const double level = meanLevel(s, start);
    ASSERT_GT(level, 300.0);
    for (int join = 1; join <= 2; ++join) {
        const auto [shift, apart] = bestShift(s, start, start + join * length, 4096);
        EXPECT_EQ(shift, 0) << "join " << join << ": the start came " << shift << " samples late";
        EXPECT_LT(apart, level / 50) << "join " << join;
    }
}
