#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string trackPath(int track) {
    char name[32];
    std::snprintf(name, sizeof name, "/CD/track%02d.ogg", track);
    return std::string(ZINDLE_BIN_DIR) + name;
}

// Decodes a whole track: its length, the loudness of each 100 ms and, when asked, the samples.
bool decode(const std::string& path, double& seconds, std::vector<double>& loudness,
            std::vector<float>* samples = nullptr) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    const long window = info->rate / 10;
    double sum = 0;
    long count = 0, total = 0;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        if (samples) samples->insert(samples->end(), pcm[0], pcm[0] + n);
        for (long i = 0; i < n; ++i) {
            sum += pcm[0][i] * pcm[0][i];
            if (++count == window) {
                loudness.push_back(std::sqrt(sum / count));
                sum = 0;
                count = 0;
            }
        }
        total += n;
    }
    seconds = double(total) / info->rate;
    ov_clear(&vf);
    return true;
}

}  // namespace

TEST(CdTracks, EveryTrackDecodesWithItsLengthAndMoves) {
    struct Case { int track; double min, max; };
    // The title about 15 s, all clear and game over a few seconds, the ending over two minutes,
    // the loops a minute or more.
    const Case cases[] = {{2, 60, 90},  {3, 60, 90},  {4, 60, 90},  {5, 60, 90},  {6, 60, 90},  {7, 60, 90},
                          {8, 60, 90},  {9, 60, 90},  {10, 60, 90}, {11, 13, 18}, {12, 2, 8},   {13, 60, 90},
                          {14, 60, 90}, {15, 130, 200}, {16, 60, 90}, {17, 60, 90}, {18, 60, 90}, {21, 2, 8}};
    for (const auto& c : cases) {
        double seconds = 0;
        std::vector<double> loudness;
        ASSERT_TRUE(decode(trackPath(c.track), seconds, loudness)) << c.track;
        EXPECT_GE(seconds, c.min) << c.track;
        EXPECT_LE(seconds, c.max) << c.track;
        // Notes and beats make the loudness rise and fall; a held tone or silence would not.
        double lo = 1, hi = 0;
        for (std::size_t i = 0; i + 5 < loudness.size(); ++i) {
            lo = std::min(lo, loudness[i]);
            hi = std::max(hi, loudness[i]);
        }
        EXPECT_GT(hi, 0.05) << c.track;
        EXPECT_GT(hi, lo * 1.5) << c.track;
    }
    for (int none : {1, 19, 20}) EXPECT_FALSE(std::filesystem::exists(trackPath(none))) << none;
}

// A looping track joins itself: its last half second is as loud as the rest (no fade before the
// loop point), and the step from its last sample to its first is no bigger than the steps that
// the music itself takes.
TEST(CdTracks, LoopingTracksJoinWithoutAFadeOrAJump) {
    for (int track : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 16, 17, 18}) {
        double seconds = 0;
        std::vector<double> loudness;
        std::vector<float> pcm;
        ASSERT_TRUE(decode(trackPath(track), seconds, loudness, &pcm)) << track;
        ASSERT_GT(pcm.size(), 22050u * 10) << track;
        const auto rms = [&](std::size_t from, std::size_t to) {
            double sum = 0;
            for (std::size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
            return std::sqrt(sum / double(to - from));
        };
        const std::size_t half = 22050 / 2;
        const double whole = rms(0, pcm.size());
        EXPECT_GT(rms(pcm.size() - half, pcm.size()), whole * 0.6) << track;
        EXPECT_GT(rms(0, half), whole * 0.6) << track;
        std::vector<float> steps;
        for (std::size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::fabs(pcm[i] - pcm[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(pcm.front() - pcm.back()), usual) << track;
    }
}
