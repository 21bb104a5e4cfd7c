// The help viewer as built: headless it tells what it would show; under Xvfb it shows the help file
// in its window, scrolls with the keys and closes with Esc.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/run_program.h"
#include "support/display_run.h"

namespace {

const std::string kHelpFile = ZINDLE_BIN_DIR "/ze2x.hlp";

// How many pixels of the rectangle show the headings' blue.
int headingPixels(const Screenshot& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += shot.at(x, y) == 0x284696 ? 1 : 0;
    return n;
}

}  // namespace

TEST(HelpViewer, HeadlessItNamesTheTitleAndHeadingsOfTheHelpFile) {
    const auto run = runProgram("winhelp", {}, {kHelpFile});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.linesOf("help"), std::vector<std::string>{"help \"ZINDLE 2X\""});
    EXPECT_EQ(run.linesOf("help-heading"),
              (std::vector<std::string>{"help-heading \"Controls\"", "help-heading \"Modes\"",
                                        "help-heading \"Options\""}));

    const auto missing = runProgram("winhelp", {}, {ZINDLE_BIN_DIR "/nothing.hlp"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.linesOf("box").size(), 1u);
}

TEST(HelpViewer, ItsWindowShowsTheHelpScrollsAndClosesWithEscape) {
    XvfbDisplay display(800, 600, false);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    RunningProgram viewer = startOnDisplay(display, ZINDLE_BIN_DIR "/winhelp", {}, {kHelpFile});
    ASSERT_EQ(xdotool(display, {"search", "--sync", "--name", "ZINDLE 2X Help", "windowfocus", "--sync"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Screenshot top = display.screenshot();
    ASSERT_GT(top.width, 0);
    // The title in its window's top left corner, centred on the screen.
    EXPECT_GT(headingPixels(top, 100, 60, 400, 110), 100);
    ASSERT_EQ(xdotool(display, {"key", "End"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Screenshot end = display.screenshot();
    ASSERT_GT(end.width, 0);
    EXPECT_EQ(headingPixels(end, 100, 60, 400, 110), 0) << "the title scrolled away";
    EXPECT_GT(headingPixels(end, 100, 60, 700, 540), 50) << "a heading further down shows";
    ASSERT_EQ(xdotool(display, {"key", "Escape"}), 0);
    EXPECT_EQ(waitForProgram(viewer, 10).exitCode, 0);
}
