// The two-field modes played through the real program, headless, on the built maps: the select
// screens are answered by keys, the players then only fire by themselves, and each game runs to its
// game over and back to the top of the flow loop with the same pictures loaded as before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

constexpr int VK_SPACE = 32, VK_UP = 38, VK_RIGHT = 39;

struct Progress {
    std::string text;
    int lastFrame;  // frames presented before the text
    std::int64_t ms;
};

std::vector<Progress> progressOf(const ProgramRun& run) {
    std::vector<Progress> out;
    int frames = 0;
    for (const auto& line : run.trace) {
        std::istringstream in(line);
        std::int64_t ms = 0;
        std::string kind;
        in >> ms >> kind;
        if (kind == "frame") {
            in >> frames;
        } else if (kind == "log") {
            std::string rest;
            std::getline(in, rest);
            if (rest.size() > 1 && rest.compare(1, 6, "flow: ") == 0) out.push_back({rest.substr(7), frames, ms});
        }
    }
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::vector<std::string> textsStartingWith(const std::vector<Progress>& all, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& p : all)
        if (startsWith(p.text, prefix)) out.push_back(p.text);
    return out;
}

// Grows the input script a screen at a time: each run replays the script so far and shows where the
// next screen began.
class ScriptedGame {
  public:
    // A home whose options show the game at 320x240, which keeps the long runs quick.
    ScriptedGame() {
        writeTextFile(dir_ + "/input.txt", "0 close\n");
        runProgram("zindra", {{"ZINDLE_HOME", home_}, {"ZINDLE_INPUT", dir_ + "/input.txt"}, {"ZINDLE_RUN_MS", "60000"}});
        std::fstream f(home_ + "/windows/zindle2.dat", std::ios::in | std::ios::out | std::ios::binary);
        const char zero[4] = {0, 0, 0, 0};
        f.seekp(200);
        f.write(zero, 4);
    }
    ProgramRun run(std::int64_t runMs) {
        writeTextFile(dir_ + "/input.txt", script_);
        return runProgram("zindra",
                          {{"ZINDLE_HOME", home_}, {"ZINDLE_INPUT", dir_ + "/input.txt"},
                           {"ZINDLE_RUN_MS", std::to_string(runMs)}},
                          {}, 300);
    }
    // The run of the whole script, to a little after the screen it reached last.
    ProgramRun finish() { return run(lastMs_ + 60000); }
    bool answer(const std::string& screen, int occurrence, const std::vector<std::pair<int, int>>& taps) {
        const ProgramRun r = run(lastMs_ + 900000);
        int seen = 0;
        for (const Progress& p : progressOf(r)) {
            if (!startsWith(p.text, screen) || ++seen < occurrence) continue;
            std::ostringstream s;
            for (const auto& [offset, vk] : taps) {
                s << p.lastFrame + offset << " key " << vk << " down\n";
                s << p.lastFrame + offset + 1 << " key " << vk << " up\n";
            }
            script_ += s.str();
            lastMs_ = p.ms;
            return true;
        }
        return false;
    }

  private:
    std::string dir_ = makeTempDir();
    std::string home_ = makeTempDir();
    std::string script_;
    std::int64_t lastMs_ = 0;
};

void expectSamePicturesAtEveryTop(const std::vector<Progress>& all) {
    const auto tops = textsStartingWith(all, "top");
    ASSERT_GE(tops.size(), 2u);
    for (const auto& t : tops) EXPECT_EQ(t, tops.front());
}

}  // namespace

TEST(VsModes, VsCpuShortCourseRunsToTheGameOver) {
    ScriptedGame game;
    ASSERT_TRUE(game.answer("top", 1, {{4, VK_SPACE}}));
    ASSERT_TRUE(game.answer("select play", 1, {{5, VK_SPACE}}));  // VS CPU is the first choice shown
    ASSERT_TRUE(game.answer("select course", 1, {{2, VK_UP}, {5, VK_SPACE}}));
    ASSERT_TRUE(game.answer("top", 2, {}));

    const ProgramRun run = game.finish();
    const auto all = progressOf(run);
    const auto stages = textsStartingWith(all, "vs cpu stage");
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "vs cpu stage 1");
    EXPECT_EQ(textsStartingWith(all, "vs cpu map").front(), "vs cpu map 013");
    EXPECT_TRUE(textsStartingWith(all, "entrance").empty()) << "the short course has no entrance";
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}

TEST(VsModes, LongCourseShowsTheEntranceBeforeTheStage) {
    ScriptedGame game;
    ASSERT_TRUE(game.answer("top", 1, {{4, VK_SPACE}}));
    ASSERT_TRUE(game.answer("select play", 1, {{5, VK_SPACE}}));
    ASSERT_TRUE(game.answer("select course", 1, {{5, VK_SPACE}}));
    ASSERT_TRUE(game.answer("top", 2, {}));

    const auto all = progressOf(game.finish());
    const auto entrances = textsStartingWith(all, "entrance");
    ASSERT_FALSE(entrances.empty());
    EXPECT_EQ(entrances.front(), "entrance 1");
    EXPECT_EQ(textsStartingWith(all, "vs cpu map").front(), "vs cpu map 001");
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}

TEST(VsModes, TwoPlayerMatchRunsToTheGameOver) {
    ScriptedGame game;
    ASSERT_TRUE(game.answer("top", 1, {{4, VK_SPACE}}));
    ASSERT_TRUE(game.answer("select play", 1, {{2, VK_RIGHT}, {5, VK_SPACE}}));
    ASSERT_TRUE(game.answer("select course", 1, {{5, VK_SPACE}}));
    ASSERT_TRUE(game.answer("top", 2, {}));

    const auto all = progressOf(game.finish());
    const auto rounds = textsStartingWith(all, "vs round");
    ASSERT_GE(rounds.size(), 2u) << "a match to two wins takes two rounds at least";
    EXPECT_EQ(textsStartingWith(all, "vs map").front(), "vs map 000");
    EXPECT_EQ(textsStartingWith(all, "continue").size(), 1u);
    EXPECT_EQ(textsStartingWith(all, "game over").size(), 1u);
    expectSamePicturesAtEveryTop(all);
}
