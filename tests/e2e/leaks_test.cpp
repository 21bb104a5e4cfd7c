// The sanitizer build of the programs, run with the leak checker on: every way out, orderly or not,
// ends with nothing leaked and no sanitizer report (either would change the exit code).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/run_program.h"

namespace {

struct Case {
    const char* name;
    const char* program;
    std::string input;  // the input script, if any
    std::map<std::string, std::string> env;
    int exitCode;
};

TEST(SanitizerBuild, EveryWayOutEndsWithoutLeaks) {
    const Case cases[] = {
        {"the attract cycle until the window closes", "zindra_asan", "", {{"ZINDLE_RUN_MS", "200000"}}, 0},
        {"Exit in the pause menu", "zindra_asan", "20 key 27 down\n20 key 27 up\n20 menu 40006\n",
         {{"ZINDLE_RUN_MS", "600000"}}, 0},
        {"the display cannot be opened", "zindra_asan", "", {{"ZINDLE_FAULT", "ddraw-init"}}, 1},
        {"the front end from its logo to Close", "frontend_asan", "5 menu 1041\n", {{"ZINDLE_RUN_MS", "20000"}}, 0},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> env = c.env;
        env["ASAN_OPTIONS"] = "detect_leaks=1:exitcode=23";
        env["UBSAN_OPTIONS"] = "halt_on_error=1:exitcode=24";
        if (!c.input.empty()) {
            const std::string dir = makeTempDir();
            writeTextFile(dir + "/input.txt", c.input);
            env["ZINDLE_INPUT"] = dir + "/input.txt";
        }
        const auto run = runProgram(c.program, env, {}, 300);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << " (23: a leak, 24: undefined behaviour)";
        EXPECT_TRUE(run.hasLine("exit " + std::to_string(c.exitCode))) << c.name;
    }
}

}  // namespace
