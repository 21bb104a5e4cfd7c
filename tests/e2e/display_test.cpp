#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "support/run_program.h"

namespace {

// The trace's frame hash of a flat 320x240 frame.
std::string flatFrameHash(std::uint16_t pixel) {
    // Four pixels to a word, each word: h = (h ^ word) * 0x100000001b3, then h ^= h >> 32.
    const std::uint64_t word = pixel * 0x0001000100010001ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < 320 * 240 / 4; ++i) {
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 32;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string hashOf(const std::string& frameLine) { return frameLine.substr(frameLine.rfind(' ') + 1); }

TEST(Display, StartUpShowsTheLoadingPictureThenTheGreyScreen) {
    const std::string captures = makeTempDir();
    auto run = runProgram("zindra", {{"ZINDLE_RUN_MS", "2000"}, {"ZINDLE_CAPTURE", captures + ":1,2"}});
    EXPECT_EQ(run.exitCode, 0);
    const auto frames = run.linesOf("frame");
    ASSERT_GE(frames.size(), 3u);
    const std::string black = flatFrameHash(0), grey = flatFrameHash(0x8410);
    EXPECT_NE(hashOf(frames[0]), black);
    EXPECT_NE(hashOf(frames[0]), grey);
    EXPECT_EQ(hashOf(frames[1]), grey);
    // After start-up the flow runs its own screens and writes its progress texts; nothing else logs.
    for (const auto& l : run.linesOf("log")) EXPECT_EQ(l.rfind("log flow: ", 0), 0u) << l;
    // The captures are 640x480 frames (the default display mode).
    for (const char* name : {"/frame-000001.png", "/frame-000002.png"}) {
        std::FILE* f = std::fopen((captures + name).c_str(), "rb");
        ASSERT_TRUE(f) << name;
        unsigned char head[24];
        ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
        std::fclose(f);
        EXPECT_EQ(head[1], 'P');
        EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640) << name;
        EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 480) << name;
    }
}

TEST(Display, AMissingPictureBankEndsStartUpWithABox) {
    // The program alone in a directory of its own, without the picture files beside it.
    const std::string dir = makeTempDir();
    std::filesystem::copy_file(binDir() + "/zindra", dir + "/zindra");
    const std::string relative = std::filesystem::relative(dir + "/zindra", binDir()).string();
    auto run = runProgram(relative, {{"ZINDLE_RUN_MS", "2000"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.hasLine("box \"" + std::string(testedEdition().boxCaption) + "\" \"Picture files are missing or damaged: " +
                            dir + "/entry.dat\""));
    EXPECT_TRUE(run.linesOf("frame").empty());
    EXPECT_FALSE(std::filesystem::exists(run.home + "/windows/zindle2.dat"));
}

}  // namespace
