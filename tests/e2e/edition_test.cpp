// What differs between the editions, seen in a run of the programs under test (./test runs this
// suite against every edition's build): the pace of the frames and the captions of the boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

long long stampOf(const std::string& line) { return std::stoll(line.substr(0, line.find(' '))); }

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
