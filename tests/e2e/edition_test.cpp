// What differs between the editions, seen in a run of the programs under test (./test runs this
// suite against every edition's build): the pace of the frames, the captions of the boxes and the
// name the pictures show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/image_file.h"
#include "support/run_program.h"

namespace {

long long stampOf(const std::string& line) { return std::stoll(line.substr(0, line.find(' '))); }

// The start-up and title frames of one run of the game at `program`: the hashes of the traced
// frames, and the capture of a title frame whose bouncing badge has landed.
struct TitleRun {
    std::vector<std::string> frameHashes;
    RgbImage title;
};
constexpr int kTitleFrame = 100;

TitleRun runTitle(const std::string& program) {
    const std::string captures = makeTempDir();
    const auto run = runProgramAt(program, {{"ZINDLE_RUN_MS", "17000"},
                                            {"ZINDLE_CAPTURE", captures + ":" + std::to_string(kTitleFrame)}});
    TitleRun out;
    for (const auto& f : run.linesOf("frame")) out.frameHashes.push_back(f.substr(f.rfind(' ') + 1));
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", kTitleFrame);
    readPng(captures + name, out.title);
    return out;
}

}  // namespace

TEST(Edition, FramesComeEveryFrameTicksAndTheBoxesCarryTheWindowName) {
    // No registry key: the options' boxes come up, captioned with the window name.
    const auto run = runProgram("zindra", {{"ZINDLE_RUN_MS", "30000"}});
    EXPECT_EQ(run.exitCode, 0);
    const auto boxes = run.linesOf("box");
    ASSERT_FALSE(boxes.empty());
    const std::string caption = std::string("box \"") + testedEdition().windowName + "\" ";
    for (const auto& b : boxes) EXPECT_EQ(b.rfind(caption, 0), 0u) << b;

    // The title and the demonstration step every FRAME_TICKS ticks of 16 ms.
    std::vector<long long> gaps;
    long long last = -1;
    for (const auto& line : run.trace) {
        if (line.find(" frame ") == std::string::npos) continue;
        if (last >= 0) gaps.push_back(stampOf(line) - last);
        last = stampOf(line);
    }
    ASSERT_GE(gaps.size(), 100u);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 16 * testedEdition().frameTicks, 2);
}

TEST(Edition, ThePicturesShowTheEditionsName) {
    // Against this build's own programs: the loading picture (frame 1), the opening picture (frame 3)
    // and the title's badge (a 48x48 picture at (176, 34) of the 320x240 screen, doubled in the
    // capture) are the same exactly when both editions carry the same name.
    const TitleRun tested = runTitle(binDir() + "/zindra");
    const TitleRun home = runTitle(std::string(ZINDLE_BIN_DIR) + "/zindra");
    ASSERT_GT(tested.frameHashes.size(), static_cast<std::size_t>(kTitleFrame));
    ASSERT_GT(home.frameHashes.size(), static_cast<std::size_t>(kTitleFrame));
    ASSERT_EQ(tested.title.width, 640);
    ASSERT_EQ(home.title.width, 640);
    const bool sameName = std::string(testedEdition().name) == kEdition.name;
    EXPECT_EQ(tested.frameHashes[0] == home.frameHashes[0], sameName) << "the loading picture";
    EXPECT_EQ(tested.frameHashes[2] == home.frameHashes[2], sameName) << "the opening picture";
    int differing = 0;
    for (int y = 68; y < 164; ++y) {
        for (int x = 352; x < 448; ++x) differing += tested.title.at(x, y) != home.title.at(x, y);
    }
    EXPECT_EQ(differing > 0, !sameName) << differing << " pixels of the title's badge differ";
}
