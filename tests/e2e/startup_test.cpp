/*
 * Runs the built game from start to exit and judges each run by its exit code, its trace lines and
 * the options file in the run's home. Runs that end by the time limit or a scripted close must
 * save that file, and a run with a forced device failure must not.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"

TEST(Startup, RunsUntilTheWindowClosesAndSavesTheOptions) {
    auto run = runProgram("zindra", {{"ZINDLE_RUN_MS", "20000"}});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.trace.empty());
    // A trace line starts with its time, so only the text after the first space is compared; the
    // exit must also be the last line.
    EXPECT_EQ(run.trace.back().substr(run.trace.back().find(' ') + 1), "exit 0");
    EXPECT_EQ(std::filesystem::file_size(run.home + "/windows/zindle2.dat"), 212u);
}

TEST(Startup, ScriptedCloseEndsTheProgramOrderly) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 close\n");
    auto run = runProgram("zindra", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", "600000"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hasLine("exit 0"));
    EXPECT_TRUE(std::filesystem::exists(run.home + "/windows/zindle2.dat"));
}

TEST(Startup, DeviceFailuresShowTheirBoxAndExitWithoutSaving) {
    struct Case { const char* fault; const char* text; };
    // The ddraw and dinput texts differ only in the capital I, so the exact match tells them
    // apart.
    const Case cases[] = {{"dsound-init", "DirectX 5 init fail."},
                          {"ddraw-init", "DirectX init fail."},
                          {"dinput-init", "DirectX Init fail."}};
    for (const auto& c : cases) {
        auto run = runProgram("zindra", {{"ZINDLE_FAULT", c.fault}, {"ZINDLE_RUN_MS", "20000"}});
        EXPECT_EQ(run.exitCode, 1) << c.fault;
        EXPECT_TRUE(run.hasLine("box \"" + std::string(testedEdition().boxCaption) + "\" \"" + c.text + "\"")) << c.fault;
        EXPECT_TRUE(run.hasLine("exit 1")) << c.fault;
        EXPECT_FALSE(std::filesystem::exists(run.home + "/windows/zindle2.dat")) << c.fault;
    }
}
