#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/display_run.h"

namespace {

// A home that the set-up command has prepared, as ./play does.
std::string preparedHome() {
    const std::string home = makeTempDir();
    auto setup = runProgram("zindle-setup", {{"ZINDLE_HOME", home}});
    EXPECT_EQ(setup.exitCode, 0);
    return home;
}

long long stampOf(const std::string& line) { return std::stoll(line.substr(0, line.find(' '))); }

}  // namespace

TEST(Setup, MakesTheOptionsKeySoTheGameStartsWithoutBoxes) {
    const std::string home = preparedHome();
    std::ifstream in(home + "/registry.reg");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"OPT_CDR\"=dword:00000001"), std::string::npos) << text;
    auto run = runProgram("zindra", {{"ZINDLE_HOME", home}, {"ZINDLE_RUN_MS", "5000"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("box").empty());
    // Without it the game says so, once for every switch at each of its two reads.
    auto bare = runProgram("zindra", {{"ZINDLE_RUN_MS", "5000"}});
    EXPECT_EQ(bare.linesOf("box").size(), 10u);
    // Run again, the set-up keeps what the player has chosen since.
    {
        std::string edited = text;
        const std::string on = "\"OPT_SOUND\"=dword:00000001";
        ASSERT_NE(edited.find(on), std::string::npos);
        edited.replace(edited.find(on), on.size(), "\"OPT_SOUND\"=dword:00000000");
        writeTextFile(home + "/registry.reg", edited);
    }
    EXPECT_EQ(runProgram("zindle-setup", {{"ZINDLE_HOME", home}}).exitCode, 0);
    std::ifstream again(home + "/registry.reg");
    const std::string after((std::istreambuf_iterator<char>(again)), {});
    EXPECT_NE(after.find("\"OPT_SOUND\"=dword:00000000"), std::string::npos) << after;
    EXPECT_EQ(after.find("\"OPT_SOUND\"=dword:00000001"), std::string::npos) << after;
}

// ESC pauses with the menu attached, a menu command un-pauses, Exit ends through the orderly
// shutdown with the options file written.
TEST(Pause, EscapeMenuAndExit) {
    const std::string home = preparedHome();
    writeTextFile(home + "/input.txt",
                  "20 key 27 down\n20 key 27 up\n20 menu 40002\n"
                  "30 key 19 down\n30 key 19 up\n30 menu 40009\n30 menu 40006\n");
    auto run = runProgram("zindra", {{"ZINDLE_HOME", home},
                                     {"ZINDLE_INPUT", home + "/input.txt"},
                                     {"ZINDLE_RUN_MS", "600000"}});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> menuLines;
    for (const auto& line : run.trace) {
        const std::string rest = line.substr(line.find(' ') + 1);
        if (rest.rfind("menu ", 0) == 0 || rest == "exit 0") menuLines.push_back(rest);
    }
    EXPECT_EQ(menuLines, (std::vector<std::string>{"menu attach 102", "menu detach 102", "menu attach 102", "exit 0"}));
    ASSERT_FALSE(run.trace.empty());
    EXPECT_LT(stampOf(run.trace.back()), 600000);  // Exit, not the run limit
    const std::string file = home + "/windows/zindle2.dat";
    ASSERT_EQ(std::filesystem::file_size(file), 212u);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes[2], 3);  // Game Level HARD, chosen in the second pause
}

// Damaged options files never stop the game: it runs with safe values and writes a good file.
TEST(Pause, DamagedOptionsFilesAreSafe) {
    std::mt19937 random(7);
    const std::size_t sizes[] = {212, 5, 100, 1000};
    for (std::size_t size : sizes) {
        const std::string home = preparedHome();
        std::filesystem::create_directories(home + "/windows");
        {
            std::ofstream out(home + "/windows/zindle2.dat", std::ios::binary);
            for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(random()));
        }
        writeTextFile(home + "/input.txt", "20 key 27 down\n20 key 27 up\n20 menu 40002\n");
        auto run = runProgram("zindra", {{"ZINDLE_HOME", home},
                                         {"ZINDLE_INPUT", home + "/input.txt"},
                                         {"ZINDLE_RUN_MS", "5000"}});
        EXPECT_EQ(run.exitCode, 0) << size;
        EXPECT_TRUE(run.hasLine("menu attach 102")) << size;
        EXPECT_EQ(std::filesystem::file_size(home + "/windows/zindle2.dat"), 212u) << size;
    }
}

namespace {

// The trace's "paint" lines so far (the window's own picture shown), waiting up to `seconds` for
// there to be at least `count` of them after a line holding `after`.
std::vector<std::string> paintsAfter(const std::string& tracePath, const std::string& after, std::size_t count,
                                     int seconds) {
    std::vector<std::string> paints;
    for (int i = 0; i < seconds * 50; ++i) {
        std::ifstream in(tracePath);
        paints.clear();
        bool seen = false;
        for (std::string line; std::getline(in, line);) {
            if (line.find(after) != std::string::npos) seen = true;
            if (seen && line.find(" paint ") != std::string::npos) paints.push_back(line.substr(line.rfind(' ') + 1));
        }
        if (seen && paints.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return paints;
}

}  // namespace

// Under a real X server: the pause shows its frozen picture in the window, and a resize of the
// window during the pause repaints that picture through the window procedure.
TEST(Pause, AResizeDuringThePauseRepaintsTheFrozenPicture) {
    XvfbDisplay display(800, 600, false);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    RunningProgram game = startOnDisplay(display, binDir() + "/zindra", {{"ZINDLE_HOME", preparedHome()},
                                                                   {"ZINDLE_WINDOWED", "1"}});
    const std::string pid = std::to_string(game.pid);
    ASSERT_TRUE(paintsAfter(game.tracePath, "log flow: title", 0, 20).empty());
    ASSERT_EQ(xdotool(display, {"search", "--sync", "--pid", pid, "--name", "Zindle", "windowfocus", "--sync", "key", "Escape"}), 0);
    const auto entry = paintsAfter(game.tracePath, "log enter Pause Proc", 1, 20);
    ASSERT_FALSE(entry.empty()) << "the pause shows the frozen picture in the window";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the repaints the window's showing asked for
    const std::size_t before = paintsAfter(game.tracePath, "log enter Pause Proc", 0, 1).size();

    ASSERT_EQ(xdotool(display, {"search", "--sync", "--pid", pid, "--name", "Zindle", "windowsize", "--sync", "%@", "400", "300"}), 0);
    const auto after = paintsAfter(game.tracePath, "log enter Pause Proc", before + 1, 20);
    ASSERT_GT(after.size(), before) << "the resize repainted the window";
    EXPECT_EQ(after.back(), entry.front()) << "with the frozen picture";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Screenshot shot = display.screenshot();
    ASSERT_GT(shot.width, 0);
    // The window (centred at first, so its corner stays at 80, 60) shows the picture, not black.
    int lit = 0, all = 0;
    for (int y = 60 + 20; y < 60 + 280; y += 4)
        for (int x = 80 + 10; x < 80 + 390; x += 4, ++all) lit += shot.at(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, all * 9 / 10);
    EXPECT_EQ(stopProgram(game).exitCode, 0);
}
