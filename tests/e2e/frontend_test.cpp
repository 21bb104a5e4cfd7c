// The front end, lobbyreg and libenvprobe.so as built, run headless.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/run_program.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool has(const ProgramRun& run, const std::string& line) { return run.hasLine(line); }

// A home whose registry holds what the installer leaves: the uninstall entry and the game's path.
std::string installedHome() {
    const std::string home = makeTempDir();
    writeTextFile(home + "/registry.reg",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZE2DeinstKey]\n"
                  "\"UninstallString\"=\"x\"\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZE2.EXE]\n"
                  "\"Path\"=\"/games/zindle\"\n");
    return home;
}

}  // namespace

TEST(FrontEndProgram, LogoPlaysToItsEndThenTheMenuOffersInstallUntilClosed) {
    const auto run = runProgram("frontend", {{"ZINDLE_RUN_MS", "20000"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(has(run, "dialog 114"));
    EXPECT_TRUE(has(run, "video play"));
    EXPECT_TRUE(has(run, "video end"));
    EXPECT_TRUE(has(run, "dialog-end 114 1"));
    EXPECT_TRUE(has(run, "dialog 127"));
    EXPECT_TRUE(has(run, "control 1036 \"&Install\""));
    EXPECT_TRUE(has(run, "sound-file \"launch.wav\""));
    EXPECT_TRUE(has(run, "exit 0"));
}

// A damaged logo video never stops the front end: the logo ends at once and the menu follows.
TEST(FrontEndProgram, ADamagedLogoVideoIsSkipped) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"27 bytes claiming 20 GB", "ZVID 1\n1024 1024 10000 1\nab"},
        {"frames cut short", "ZVID 1\n160 102 36 100\n" + std::string(160 * 102 * 2 * 2, 'x')},
        {"sizes past the limits", "ZVID 1\n-5 99999999999 0 0\n"},
        {"no header line", "ZVID 1"},
    };
    for (const auto& c : cases) {
        const std::string dir = makeTempDir();
        for (const char* f : {"frontend", "fronten.bmp", "frontja.bmp", "launch.wav", "ze2x.hlp"}) {
            std::filesystem::copy_file(std::string(ZINDLE_BIN_DIR) + "/" + f, dir + "/" + f);
        }
        writeTextFile(dir + "/Quillstone.avi", c.bytes);
        writeTextFile(dir + "/input.txt", "5 menu 1041\n");
        // With the address space held to 3 GB, as on a small machine.
        const auto run = runProgramAt("/bin/sh", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", "20000"}},
                                      {"-c", "ulimit -v 3000000 && exec \"$0\"", dir + "/frontend"});
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_FALSE(has(run, "video play")) << c.name;
        EXPECT_TRUE(has(run, "dialog-end 114 1")) << c.name;
        EXPECT_TRUE(has(run, "dialog 127")) << c.name;
    }
}

TEST(FrontEndProgram, EnterSkipsTheLogoAndViewInfoFindsTheHelpFile) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 key 13 down\n0 key 13 up\n0 menu 1039\n0 menu 1041\n");
    // The help file is there, so only the viewer (absent from this PATH) can be missing.
    const auto run = runProgram("frontend", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"PATH", dir}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(has(run, "dialog-end 114 1"));
    EXPECT_FALSE(has(run, "video end"));
    EXPECT_TRUE(has(run, "box \"ZINDLE 2X ERROR\" \"Cannot find WINHELP.EXE program\""));
    EXPECT_TRUE(has(run, "dialog-end 127 0"));
}

TEST(FrontEndProgram, JapaneseResourcesFollowTheUserLanguage) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 menu 0\n0 menu 1041\n");
    const auto run = runProgram("frontend", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"LANG", "ja_JP.UTF-8"},
                                             {"LC_ALL", ""}, {"LC_MESSAGES", ""}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(has(run, "control 1036 \"インストール(&I)\""));
}

TEST(FrontEndProgram, ASecondFrontEndEndsAtOnce) {
    const std::string home = makeTempDir();
    const int fd = ::open((home + "/frontend.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto run = runProgram("frontend", {{"ZINDLE_HOME", home}, {"ZINDLE_RUN_MS", "20000"}});
    ::close(fd);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("dialog").empty());
}

TEST(LobbyregProgram, RegistersItsOwnDirectory) {
    const auto run = runProgram("lobbyreg", {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("box").empty());
    const std::string store = readAll(run.home + "/registry.reg");
    EXPECT_NE(store.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\DirectPlay\\Applications\\Zindle2]"),
              std::string::npos);
    EXPECT_NE(store.find("\"Path\"=\"" ZINDLE_BIN_DIR "\""), std::string::npos) << store;
    EXPECT_NE(store.find("\"CommandLine\"=\"lobby\""), std::string::npos);
}

TEST(EnvprobeLibrary, ExportsGetEnvprobeAlone) {
    void* lib = dlopen(ZINDLE_BIN_DIR "/libenvprobe.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fn = int (*)();
    auto fn = reinterpret_cast<Fn>(dlsym(lib, "getEnvprobe"));
    ASSERT_NE(fn, nullptr);
    const int r = fn();
    EXPECT_TRUE(r == 0 || r == 1 || r == 2);
    EXPECT_EQ(dlsym(lib, "_ZN8envprobe15classifyVersionEj"), nullptr);  // nothing else is exported
    dlclose(lib);
}

TEST(LobbyregProgram, AStoreThatCannotBeWrittenGivesTheKeyBox) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/file", "not a directory");
    const auto run = runProgram("lobbyreg", {{"ZINDLE_HOME", dir + "/file/home"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.linesOf("box"),
              std::vector<std::string>{"box \"Setup\" \"DirectX lobby レジストリの作成に失敗しました。\""});
}

// The joystick's button acts on the first button only while it has the focus, and only once the
// game is installed; during the logo it skips the video.
TEST(FrontEndProgram, AJoystickButtonPlaysWhenInstalledAndSkipsTheLogo) {
    struct Case {
        bool installed;
        const char* script;
        bool plays;
    };
    const Case cases[] = {
        {true, "0 menu 0\n1 joy 0 button 0 down\n", true},
        {true, "0 menu 0\n0 key 9 down\n0 key 9 up\n1 joy 0 button 0 down\n", false},  // focus on Uninstall
        {false, "0 menu 0\n1 joy 0 button 0 down\n", false},
    };
    for (const auto& c : cases) {
        const std::string dir = makeTempDir();
        writeTextFile(dir + "/input.txt", c.script);
        std::map<std::string, std::string> env = {{"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", "5000"}};
        if (c.installed) env["ZINDLE_HOME"] = installedHome();
        const auto run = runProgram("frontend", env);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(has(run, "process-fail \"/games/zindle/zindra\" in \"/games/zindle/\""), c.plays) << c.script;
        if (!c.plays) {
            EXPECT_TRUE(run.linesOf("process-fail").empty() && run.linesOf("process").empty()) << c.script;
        }
    }

    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "2 joy 0 button 3 down\n");
    const auto run = runProgram("frontend", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", "20000"}});
    EXPECT_TRUE(has(run, "dialog-end 114 1"));
    EXPECT_FALSE(has(run, "video end"));
}
