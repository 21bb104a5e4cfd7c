// The front end, lobbyreg and libenvprobe.so as built, run headless.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/run_program.h"
#include "support/display_run.h"

namespace {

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

TEST(FrontEndProgram, EnterSkipsTheLogoAndViewInfoOpensTheHelpFile) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 key 13 down\n0 key 13 up\n0 menu 1039\n0 menu 1041\n");
    // The viewer delivered beside the front end is found whatever the PATH holds.
    const auto run = runProgram("frontend", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"PATH", dir}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(has(run, "dialog-end 114 1"));
    EXPECT_FALSE(has(run, "video end"));
    EXPECT_TRUE(has(run, "process \"winhelp\" \"ze2x.hlp\" in \"" ZINDLE_BIN_DIR "/\""));
    EXPECT_TRUE(run.linesOf("box").empty());
    EXPECT_TRUE(has(run, "dialog-end 127 0"));
    // The viewer (headless too) adds what it shows to the same trace.
    bool shown = false;
    for (int i = 0; i < 500 && !shown; ++i, usleep(10000)) {
        shown = readAll(run.home + "/trace.txt").find(" help \"ZINDLE 2X\"\n") != std::string::npos;
    }
    EXPECT_TRUE(shown);

    // A front end with the help file but no viewer beside it nor on the PATH says so.
    const std::string alone = makeTempDir();
    std::filesystem::copy_file(ZINDLE_BIN_DIR "/frontend", alone + "/frontend");
    std::filesystem::copy_file(ZINDLE_BIN_DIR "/ze2x.hlp", alone + "/ze2x.hlp");
    writeTextFile(alone + "/input.txt", "0 menu 1039\n0 menu 1041\n");  // no video: no logo to skip
    const auto missing = runProgramAt(alone + "/frontend", {{"ZINDLE_INPUT", alone + "/input.txt"}, {"PATH", dir}});
    EXPECT_TRUE(has(missing, "box \"ZINDLE 2X ERROR\" \"Cannot find WINHELP.EXE program\""));
}

TEST(FrontEndProgram, JapaneseResourcesFollowTheUserLanguage) {
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 menu 0\n0 menu 1041\n");
    const auto run = runProgram("frontend", {{"ZINDLE_INPUT", dir + "/input.txt"}, {"LANG", "ja_JP.UTF-8"},
                                             {"LC_ALL", ""}, {"LC_MESSAGES", ""}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(has(run, "control 1036 \"インストール(&I)\""));
}

// Under a real X server the Japanese dialogs are drawn with a Japanese font.
TEST(FrontEndProgram, JapaneseDialogsAreDrawnWithAJapaneseFont) {
    XvfbDisplay display(800, 600, false);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    RunningProgram front = startOnDisplay(display, binDir() + "/frontend", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""},
                                                                   {"LC_MESSAGES", ""}, {"ZINDLE_WINDOWED", "1"}});
    for (int i = 0; i < 1000 && readAll(front.tracePath).find(" dialog 127\n") == std::string::npos; ++i) {
        usleep(10000);
    }
    usleep(500000);
    const Screenshot shot = display.screenshot();
    ASSERT_GT(shot.width, 0);
    const auto run = stopProgram(front);
    ASSERT_TRUE(has(run, "dialog 127"));
    EXPECT_EQ(run.linesOf("dialog-font").size(), 1u) << "no Japanese font was loaded";
    // The dialog is up in the middle of the screen.
    int lit = 0;
    for (int x = 200; x < 600; x += 4) lit += shot.at(x, 300) != 0 ? 1 : 0;
    EXPECT_GT(lit, 90);
}

// Full screen on the common desktops, the front end's 640x400 frame is enlarged twice and its main
// dialog (278 dialog units wide) with it, centred: what is lit on the screen is that dialog.
TEST(FrontEndProgram, TheMainDialogIsScaledToTheDesktop) {
    for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        XvfbDisplay display(w, h, false);
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        RunningProgram front = startOnDisplay(display, binDir() + "/frontend", {});
        for (int i = 0; i < 1000 && readAll(front.tracePath).find(" dialog 127\n") == std::string::npos; ++i) {
            usleep(10000);
        }
        usleep(500000);
        const Screenshot shot = display.screenshot();
        const auto run = stopProgram(front);
        ASSERT_TRUE(has(run, "dialog 127"));
        if (!screenshotDir().empty()) shot.writePng(screenshotDir() + "/frontend_" + std::to_string(w) + ".png");
        const double unit = 2.0 * (400 * std::min(w / 640, h / 400)) / 480;  // pixels per dialog unit
        const Screenshot::Box lit = shot.litBox();
        EXPECT_NEAR(lit.x1 - lit.x0, 278 * unit, 3) << toString(lit);
        EXPECT_GT(lit.y1 - lit.y0, 155 * unit) << toString(lit);
        EXPECT_NEAR(lit.x0 + lit.x1, w, 3) << toString(lit);
        EXPECT_NEAR(lit.y0 + lit.y1, h, 3) << toString(lit);
    }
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

// With a front end running, a second one asks it to come to the front and ends without a dialog.
TEST(FrontEndProgram, ASecondFrontEndBringsTheRunningOneToTheFront) {
    const std::string home = makeTempDir();
    RunningProgram first = startProgramAt(ZINDLE_BIN_DIR "/frontend", {{"ZINDLE_HOME", home}});
    // Once it shows its menu.
    for (int i = 0; i < 1000 && readAll(first.tracePath).find(" dialog 127\n") == std::string::npos; ++i) {
        usleep(10000);
    }
    const auto second = runProgram("frontend", {{"ZINDLE_HOME", home}, {"ZINDLE_RUN_MS", "20000"}});
    const auto firstRun = stopProgram(first);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.linesOf("dialog").empty());
    EXPECT_TRUE(has(firstRun, "window raise"));
    EXPECT_TRUE(has(firstRun, "dialog 127"));
    EXPECT_EQ(firstRun.exitCode, 0);
    EXPECT_NE(access((home + "/ZE2Start.window").c_str(), F_OK), 0) << "the socket goes with its program";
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

// getEnvprobe of the library as built, in a child process whose host reports `winver`: the
// answer, or -1 when the library or its export cannot be had.
int envprobeAnswerFor(const char* winver) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("ZINDLE_WINVER", winver, 1);
        void* lib = dlopen(ZINDLE_BIN_DIR "/libenvprobe.so", RTLD_NOW | RTLD_LOCAL);
        auto fn = lib ? reinterpret_cast<int (*)()>(dlsym(lib, "getEnvprobe")) : nullptr;
        _exit(fn ? fn() : 255);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

TEST(EnvprobeLibrary, ClassifiesEveryPlatformItMayRunOn) {
    struct Case {
        const char* winver;
        int expected;
    };
    const Case cases[] = {
        {"NT 3.51", 0},  {"Win32s", 0}, {"95 3.10", 0},  // older than version 4, on either family
        {"95", 1},       {"95 4.10", 1}, {"95 4.90", 1},  // the consumer family from 4 on
        {"NT 4.0", 2},   {"NT 5.1", 2},  {"NT 10.0", 2},  // the NT family from 4 on
    };
    for (const auto& c : cases) EXPECT_EQ(envprobeAnswerFor(c.winver), c.expected) << c.winver;
    EXPECT_EQ(envprobeAnswerFor(""), 2) << "an unreadable setting reports NT 4.0";
}

TEST(EnvprobeLibrary, ExportsGetEnvprobeAlone) {
    void* lib = dlopen(ZINDLE_BIN_DIR "/libenvprobe.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fn = int (*)();
    auto fn = reinterpret_cast<Fn>(dlsym(lib, "getEnvprobe"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 2);  // the host's default platform is NT 4.0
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
