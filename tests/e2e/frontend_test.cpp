// The front end, lobbyreg and libenvprobe.so as built, run headless.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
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
