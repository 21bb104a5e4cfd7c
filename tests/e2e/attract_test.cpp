// The attract cycle run by the real program, headless: the title and the puzzle demonstration play
// out on their own; fire during the demonstration ends it within its frame and goes back to the title,
// and Game Start during how to play starts a game, each with every picture it loaded freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/fixture_maps.h"
#include "e2e/scripted_game.h"
#include "support/run_program.h"

namespace {

using scripted::Progress;
using scripted::progressOf;
using scripted::VK_SPACE;

// The index of the first progress text from `from` on that starts with `prefix`, or -1.
int find(const std::vector<Progress>& all, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(all.size()); ++i) {
        if (all[i].text.rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

// The pictures a scene left loaded, from its "out" text.
std::string picturesOf(const Progress& p) { return p.text.substr(p.text.rfind(' ') + 1); }

ProgramRun runAttract(std::int64_t runMs, const std::string& input) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", input);
    return runProgram("zindra", {{"ZINDLE_HOME", dir + "/home"},
                                 {"ZINDLE_INPUT", dir + "/input.txt"},
                                 {"ZINDLE_RUN_MS", std::to_string(runMs)}});
}

}  // namespace

TEST(AttractCycle, TitleAndDemonstrationRunThroughAndACommandEndsAScene) {
    // Untouched: the title, the logo scroll and the whole demonstration.
    const ProgramRun quiet = runAttract(62000, "");
    ASSERT_EQ(quiet.exitCode, 0);
    const auto all = progressOf(quiet);
    const int top = find(all, "top, pictures ");
    const int title = find(all, "title");
    const int titleOut = find(all, "title out");
    const int demo = find(all, "puzzle demo");
    const int demoOut = find(all, "puzzle demo out");
    ASSERT_TRUE(top >= 0 && title > top && titleOut > title && demo > titleOut && demoOut > demo);
    const std::string atTop = all[top].text.substr(all[top].text.rfind(' ') + 1);
    // 966 ticks of 16 ms, and 250 frames of the demonstration.
    EXPECT_NEAR(static_cast<double>(all[titleOut].ms - all[title].ms), 966 * 16, 200);
    EXPECT_GE(all[demoOut].lastFrame - all[demo].lastFrame, 250);
    EXPECT_EQ(picturesOf(all[titleOut]), atTop);
    EXPECT_EQ(picturesOf(all[demoOut]), atTop);

    // Fire 30 frames into the demonstration: it ends in that frame's wait, back at the title.
    const int at = all[demo].lastFrame + 30;
    std::ostringstream keys;
    keys << at << " key " << VK_SPACE << " down\n" << at + 1 << " key " << VK_SPACE << " up\n";
    const ProgramRun fired = runAttract(all[demo].ms + 8000, keys.str());
    ASSERT_EQ(fired.exitCode, 0);
    const auto seen = progressOf(fired);
    const int demo2 = find(seen, "puzzle demo");
    const int out2 = find(seen, "puzzle demo out");
    ASSERT_TRUE(demo2 >= 0 && out2 > demo2);
    EXPECT_EQ(seen[out2].lastFrame, at);
    EXPECT_EQ(picturesOf(seen[out2]), atTop);
    ASSERT_GT(static_cast<int>(seen.size()), out2 + 1);
    EXPECT_EQ(seen[out2 + 1].text, "title");

    // Game Start from the pause menu during how to play starts a game from there.
    const int howTo = find(all, "how to play");
    ASSERT_GE(howTo, 0);
    const int menuAt = all[howTo].lastFrame + 100;
    const std::string at3 = std::to_string(menuAt);
    const ProgramRun started =
        runAttract(all[howTo].ms + 12000, at3 + " key 27 down\n" + at3 + " key 27 up\n" + at3 + " menu 40001\n");
    const auto run3 = progressOf(started);
    const int howTo3 = find(run3, "how to play out");
    ASSERT_GE(howTo3, 0);
    // The pause presents the frozen screen once more when it ends; the scene draws no further frame.
    EXPECT_EQ(run3[howTo3].lastFrame, menuAt + 1);
    EXPECT_EQ(picturesOf(run3[howTo3]), atTop);
    ASSERT_GT(static_cast<int>(run3.size()), howTo3 + 1);
    EXPECT_EQ(run3[howTo3 + 1].text, "select play");
}

// A puzzle demonstration that loses offers its continue, and its end takes the count-down's music
// and the offer with it: the next title starts a game from a joystick's fire as from any other.
TEST(AttractCycle, ALostDemonstrationLeavesNeitherItsContinueMusicNorItsOffer) {
    const std::string program = scripted::makeProgramDir({}, {135});
    const std::string home = makeTempDir();
    const std::string setup = binDir() + "/zindle-setup";
    ASSERT_EQ(runProgramAt(setup, {{"ZINDLE_HOME", home}}).exitCode, 0);
    std::string store;
    {
        std::ifstream in(home + "/registry.reg");
        std::stringstream all;
        all << in.rdbuf();
        store = all.str();
    }
    const std::string joystickOff = "\"OPT_JOY1\"=dword:00000000";
    ASSERT_NE(store.find(joystickOff), std::string::npos);
    store.replace(store.find(joystickOff), joystickOff.size(), "\"OPT_JOY1\"=dword:00000001");
    writeTextFile(home + "/registry.reg", store);

    auto runWith = [&](const std::string& input, std::int64_t ms) {
        writeTextFile(home + "/input.txt", input);
        return runProgramAt(program, {{"ZINDLE_HOME", home}, {"ZINDLE_INPUT", home + "/input.txt"},
                                      {"ZINDLE_RUN_MS", std::to_string(ms)}});
    };
    const ProgramRun quiet = runWith("", 50000);
    const auto all = progressOf(quiet);
    const int demo = find(all, "puzzle demo");
    const int offer = find(all, "continue", demo);
    const int out = find(all, "puzzle demo out");
    ASSERT_TRUE(demo >= 0 && offer > demo && out > offer) << "the demonstration lost and offered its continue";
    // The count-down's music stops with the demonstration, before the title starts its own.
    std::vector<std::string> music;
    for (const auto& line : quiet.trace) {
        if (line.find(" log flow: puzzle demo out") != std::string::npos) break;
        if (line.find(" music play ") != std::string::npos || line.find(" music stop ") != std::string::npos) {
            music.push_back(line.substr(line.find(" music ") + 1));
        }
    }
    ASSERT_GE(music.size(), 2u);
    EXPECT_EQ(music[music.size() - 1].substr(0, 11), "music stop ");
    EXPECT_EQ(music[music.size() - 2].substr(0, 11), "music play ");

    const int fire = all[out].lastFrame + 20;
    const ProgramRun fired = runWith(std::to_string(fire) + " joy 0 button 0 down\n" + std::to_string(fire + 2) +
                                         " joy 0 button 0 up\n",
                                     all[out].ms + 10000);
    const auto seen = progressOf(fired);
    const int title = find(seen, "title", find(seen, "puzzle demo out"));
    ASSERT_GE(title, 0);
    ASSERT_GT(static_cast<int>(seen.size()), title + 2);
    EXPECT_EQ(seen[title + 2].text, "select play") << "the title after the demonstration starts a game";
}
