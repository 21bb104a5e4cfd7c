// The driver's live run is the run of its script: keys sent while the program waits at a screen act
// exactly as the same keys read from a script file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/scripted_game.h"

using namespace scripted;

TEST(ScriptedGame, TheLiveRunIsTheRunOfItsScriptFromAFile) {
    const std::string program = binDir() + "/zindra";
    ScriptedGame game(program, makeHome(program));
    std::int64_t lastMs = 0;
    ASSERT_TRUE(game.answer({"top", 1, {{4, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select play", 1, {{2, VK_RIGHT}, {5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"select course", 1, {{5, VK_SPACE}}}, lastMs)) << game.seen();
    ASSERT_TRUE(game.answer({"vs round", 1, {{30, VK_LEFT}, {60, VK_SPACE}}}, lastMs)) << game.seen();
    const ProgramRun live = game.run(lastMs + 20000);

    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", game.script());
    const ProgramRun fromFile = runProgramAt(
        program, {{"ZINDLE_HOME", makeHome(program)}, {"ZINDLE_INPUT", dir + "/input.txt"},
                  {"ZINDLE_RUN_MS", std::to_string(lastMs + 20000)}});
    EXPECT_EQ(live.exitCode, 0);
    EXPECT_EQ(fromFile.exitCode, 0);
    ASSERT_GT(live.trace.size(), 100u);
    EXPECT_EQ(live.trace, fromFile.trace);
}
