#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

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

// Decodes a whole track: its length, and the loudness of each 100 ms.
bool decode(const std::string& path, double& seconds, std::vector<double>& loudness) {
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
