// The SDL output's CD music, captured sample by sample through SDL's disk audio driver.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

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
#include <utility>
#include <vector>

#include "audio_backend.h"
#include "backend.h"
#include "mci_hooks.h"
#include "settings.h"
#include "support/test_dir.h"
#include "support/xvfb.h"
#include "host/clock.h"
#include "host/window.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/startup.h"
#include "queue.h"

namespace {

constexpr int kRate = 44100;  // the mixer's output: 16-bit stereo

class SdlMusic : public testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "SDL output test: plain build only";
#endif
        // The mixer stays open for the life of the process, writing to the first test's capture.
        static bool outputUsed = false;
        if (std::exchange(outputUsed, true)) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
        saved_ = std::make_unique<SavedEnvironment>(
            std::initializer_list<const char*>{"ZINDLE_HOST", "DISPLAY", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"});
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
        host::detail::setCdFolder("");
        host::detail::resetWindowState();
        host::detail::resetBackend();
        saved_.reset();
        host::detail::reloadSettings();
        display_.reset();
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
    std::unique_ptr<XvfbDisplay> display_;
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

// A track file's length in output frames.
std::size_t outputFrames(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return 0;
    const auto frames = static_cast<std::size_t>(ov_pcm_total(&vf, -1) * kRate / ov_info(&vf, -1)->rate);
    ov_clear(&vf);
    return frames;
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
    const std::size_t length = outputFrames(track);
    ASSERT_GT(length, std::size_t{30 * kRate});
    host::detail::backend().audio().startTrack(track, 0, 1, true);
    // The disk output runs as fast as it can, so on a busy machine it may write seconds of silence
    // before the track is under way.
    constexpr std::size_t kLead = 10 * kRate;
    const auto s = captureFrames(2 * length + kLead + kRate);
    ASSERT_EQ(s.size(), 2 * length + kLead + kRate) << "the disk output wrote too little";
    std::size_t start = 0;
    while (start < s.size() && std::abs(s[start]) <= 2) ++start;
    ASSERT_LT(start, kLead) << "the track never started";
    const double level = meanLevel(s, start);
    ASSERT_GT(level, 300.0);
    for (int join = 1; join <= 2; ++join) {
        const auto [shift, apart] = bestShift(s, start, start + join * length, 4096);
        EXPECT_EQ(shift, 0) << "join " << join << ": the start came " << shift << " samples late";
        EXPECT_LT(apart, level / 50) << "join " << join;
    }
}

namespace {
host::LResult cdProc(host::WindowHandle, std::uint32_t message, host::WParam w, host::LParam l) {
    return message == host::MM_MCINOTIFY ? onCdNotify(w, l) : 0;
}
}  // namespace

// The game's own answer to the end of a looping piece (stop, close, open and play it again) goes
// on from the sound that was running: the capture repeats with exactly the track's period.
TEST_F(SdlMusic, TheGamesRepeatOfALoopIsGapless) {
    display_ = std::make_unique<XvfbDisplay>(640, 480, false);
    ASSERT_TRUE(display_->ready());
    setenv("DISPLAY", display_->name().c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");  // the output keeps time like a sound card
    host::detail::resetBackend();
    const std::string disc = makeTestDir("sdl_music_disc");
    std::filesystem::copy_file(ZINDLE_BIN_DIR "/CD/track12.ogg", disc + "/track12.ogg");
    host::detail::setCdFolder(disc);
    host::registerClass({"SdlMusicTest", cdProc, 0, 0, ""});
    mainWindow = host::createWindow("SdlMusicTest", "SdlMusicTest", host::WS_POPUP, 0, 0, 640, 480);
    musicOn = 1;
    cdRepeat = 1;
    const std::uint32_t ms = host::detail::trackLengthMs(disc + "/track12.ogg");
    playMusic(9, 1);  // track 12, looped
    const std::uint64_t end = host::millis() + 2 * ms + 1500;
    while (host::millis() < end) pumpMessage();
    stopCd();
    const std::size_t length = outputFrames(disc + "/track12.ogg");
    const auto s = captureFrames(2 * length + kRate / 2);
    std::size_t start = 0;
    while (start < s.size() && std::abs(s[start]) <= 2) ++start;
    ASSERT_LT(start + 2 * length + kRate / 10, s.size());
    const double level = meanLevel(s, start);
    for (int join = 1; join <= 2; ++join) {
        const auto [shift, apart] = bestShift(s, start, start + join * length, 4096);
        EXPECT_EQ(shift, 0) << "join " << join;
        EXPECT_LT(apart, level / 50) << "join " << join;
    }
    mainWindow = 0;
    musicOn = 0;
    cdRepeat = 0;
}
