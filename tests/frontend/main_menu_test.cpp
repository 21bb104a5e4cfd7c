/*
 * Drives the front end's menu dialog through queued button presses and reads the outcome from the
 * trace: dialogs opened, boxes shown, programs started or failed to start. Each test first
 * registers the keys that make the game count as installed, or leaves them out, then queues its
 * presses, and only then runs the dialog, because run() puts a close message behind whatever is
 * already queued. The command line splitter is tested on its own, without the fixture.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "front_fixture.h"
#include "host/system.h"

using namespace frontend;

namespace {

// Tests that never uninstall pass "x", as they need the key to exist but not its text.
void installed(const std::string& uninstall, const std::string& path) {
    FrontEndTest::makeKey(kUninstallKey, {}, {{"UninstallString", uninstall}});
    FrontEndTest::makeKey(kAppPathsKey, {}, {{"Path", path}});
}

// A file that cannot be opened reads as empty text.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FrontSplitCommandLine, AtTheFirstSpaceWhichStaysWithTheArguments) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C:\\WIN\\unwise.exe -a b", "C:\\WIN\\unwise.exe", " -a b"},
        {"uninst", "uninst", ""},
        {"", "", ""},
        {" lead", "", " lead"},
    };
    for (const auto& [line, program, arguments] : cases) {
        // Both start as "x", so an empty result counts only if the call really cleared them.
        std::string p = "x", a = "x";
        EXPECT_EQ(splitCommandLine(line, p, a), 1);
        EXPECT_EQ(p, program) << line;
        EXPECT_EQ(a, arguments) << line;
    }
}

TEST_F(FrontEndTest, NotInstalledOffersInstallAndStartsTheInstaller) {
    press(IDC_UNINSTALL);  // disabled: nothing happens
    press(IDC_OPTION);     // disabled
    press(IDC_PLAY);
    run(IDD_MENU, frontMenuDlgProc);
    const auto controls = linesOf("control");
    EXPECT_NE(std::find(controls.begin(), controls.end(), "control 1036 \"&Install\""), controls.end());
    EXPECT_NE(std::find(controls.begin(), controls.end(), "control 1037 disabled"), controls.end());
    EXPECT_NE(std::find(controls.begin(), controls.end(), "control 1038 disabled"), controls.end());
    EXPECT_EQ(linesOf("dialog"), std::vector<std::string>{"dialog 127"});
    // No setup.exe exists in the fresh home, so the start fails, and the failure line still shows
    // the program and directory that were chosen. Matching the whole list also proves the disabled
    // buttons started nothing.
    EXPECT_EQ(linesOf("process-fail"), (std::vector<std::string>{"process-fail \"" + frontDir + "setup.exe\" in \"" +
                                                                 frontDir + "\""}));
}

TEST_F(FrontEndTest, PlayStartsTheGameFromTheRegisteredPathWithOrWithoutItsSeparator) {
    for (const char* path : {"/games/zindle", "/games/zindle/"}) {
        // Each path needs its own fresh home and empty trace; otherwise the second turn would also
        // find the first one's lines.
        SetUp();
        installed("x", path);
        press(IDC_PLAY);
        run(IDD_MENU, frontMenuDlgProc);
        const auto controls = linesOf("control");
        EXPECT_NE(std::find(controls.begin(), controls.end(), "control 1036 \"&Play\""), controls.end());
        // "/games/zindle" gains the missing slash and "/games/zindle/" gets no second one, so both
        // give the same line.
        EXPECT_EQ(linesOf("process-fail"),
                  std::vector<std::string>{"process-fail \"/games/zindle/zindra\" in \"/games/zindle/\""})
            << path;
        TearDown();
    }
}

// The registered text is split into words for the uninstaller's argument vector and never goes
// through a shell; its program part is ignored.
TEST_F(FrontEndTest, UninstallStartsOurUninstallerWithTheRegisteredArgumentsAsWords) {
    ASSERT_TRUE(host::ensureDirectory(windowsDir));
    const std::string out = home + "/args.txt";
    const std::string script = windowsDir + "uninst.EXE";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out << "\"\npwd >> \"" << out
          << "\"\n";
    }
    ::chmod(script.c_str(), 0755);
    installed("/evil/program -u \"my log.txt\" ;touch " + home + "/pwned", "/games");
    press(IDC_UNINSTALL);
    run(IDD_MENU, frontMenuDlgProc);
    ASSERT_EQ(linesOf("process").size(), 1u);
    for (int i = 0; i < 200 && readAll(out).find('\n' + home) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string cwd = windowsDir;
    // pwd prints the directory without the slash that windowsDir ends with.
    cwd.pop_back();
    EXPECT_EQ(readAll(out), "-u\nmy log.txt\n;touch\n" + home + "/pwned\n" + cwd + "\n");
    // A shell would have taken the semicolon as the end of a command and run touch, creating this
    // file.
    EXPECT_NE(::access((home + "/pwned").c_str(), F_OK), 0);
}

TEST_F(FrontEndTest, ViewInfoReportsAMissingHelpFileOrViewerAndTheMenuStays) {
    installed("x", "/games");
    press(IDC_VIEW_INFO);  // no help file yet
    press(IDC_CLOSE);
    run(IDD_MENU, frontMenuDlgProc);
    EXPECT_EQ(linesOf("box"), std::vector<std::string>{"box \"ZINDLE 2X ERROR\" \"Cannot find ZE2X.HLP file.\""});

    // The second half starts over with a new home and an empty trace, so the keys are registered
    // again and the box list below holds only the new message.
    SetUp();
    installed("x", "/games");
    ASSERT_TRUE(host::ensureDirectory(frontDir));
    std::ofstream(frontDir + "ze2x.hlp") << "help";
    // Kept as a string because the pointer from getenv may not survive the setenv below.
    const std::string savedPath = getenv("PATH");
    setenv("PATH", (home + "/nowhere").c_str(), 1);  // no help viewer on the search path
    press(IDC_VIEW_INFO);
    press(IDC_CLOSE);
    run(IDD_MENU, frontMenuDlgProc);
    // The environment belongs to the whole test process, so the path is put back before any check.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(linesOf("box"),
              std::vector<std::string>{"box \"ZINDLE 2X ERROR\" \"Cannot find WINHELP.EXE program\""});
    EXPECT_EQ(linesOf("dialog-end"), std::vector<std::string>{"dialog-end 127 0"});
}

TEST_F(FrontEndTest, OptionOpensTheOptionsDialogOverTheMenuWhenInstalled) {
    installed("x", "/games");
    press(IDC_OPTION);
    // The order of the presses decides who gets them: the options dialog opened by the first takes
    // the cancel, and the menu beneath it then takes the close.
    press(IDC_OPT_CANCEL);
    press(IDC_CLOSE);
    run(IDD_MENU, frontMenuDlgProc);
    EXPECT_EQ(linesOf("dialog"), (std::vector<std::string>{"dialog 127", "dialog 128"}));
    EXPECT_TRUE(linesOf("process").empty());
}
