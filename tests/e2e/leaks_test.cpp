// The sanitizer build of the programs, run with the leak checker on: every way out, orderly or not,
// ends with nothing leaked and no sanitizer report (either would change the exit code); headless, and
// under SDL with the libraries' own leaks suppressed (tests/lsan_suppressions.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/xvfb.h"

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

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The frames of each leak in a report printed without symbols: "#n 0x... (module+0x...)".
std::vector<std::vector<std::string>> leakStacks(const std::string& report) {
    std::vector<std::vector<std::string>> stacks;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("leak of") != std::string::npos) stacks.emplace_back();
        else if (!stacks.empty() && line.find("    #") == 0) stacks.back().push_back(line);
    }
    return stacks;
}

}  // namespace

// Under SDL, on a real display, the libraries keep a little memory at exit (SDL, D-Bus, the GL stack):
// the suppressions hide exactly that, and nothing with a frame of the program itself.
TEST(SanitizerBuild, UnderSdlOnlyTheLibrariesLeaksAreSuppressed) {
    XvfbDisplay display(1280, 960, false);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    for (const char* program : {"zindra_asan", "frontend_asan"}) {
        SCOPED_TRACE(program);
        const std::string home = makeTempDir();
        ASSERT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
        std::map<std::string, std::string> env = {{"ZINDLE_HOST", "sdl"}, {"DISPLAY", display.name()},
                                                  {"SDL_AUDIODRIVER", "dummy"}, {"ZINDLE_HOME", home},
                                                  {"ZINDLE_RUN_MS", "6000"}, {"UBSAN_OPTIONS", "halt_on_error=1:exitcode=24"}};
        // Unsuppressed and without symbols: every leak's frames name their modules.
        env["ASAN_OPTIONS"] = "detect_leaks=1:exitcode=23:symbolize=0";
        BackgroundProgram bare(binDir() + "/" + program, env, home + "/bare.txt");
        bare.wait(120);
        for (const auto& stack : leakStacks(readText(home + "/bare.txt"))) {
            for (const auto& frame : stack) {
                EXPECT_EQ(frame.find(std::string("/") + program + "+"), std::string::npos)
                    << "a leak with a frame of the program:\n" << frame;
            }
        }
        env["ASAN_OPTIONS"] = "detect_leaks=1:exitcode=23";
        env["LSAN_OPTIONS"] = std::string("suppressions=") + ZINDLE_LSAN_SUPPRESSIONS;
        BackgroundProgram suppressed(binDir() + "/" + program, env, home + "/suppressed.txt");
        EXPECT_EQ(suppressed.wait(120), 0) << "(23: a leak, 24: undefined behaviour)";
        const std::string report = readText(home + "/suppressed.txt");
        EXPECT_EQ(report.find("ERROR: LeakSanitizer"), std::string::npos) << report;
    }
}
