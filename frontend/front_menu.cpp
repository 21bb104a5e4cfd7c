#include "front_menu.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "front_options.h"
#include "front_resources.h"
#include "front_screen.h"
#include "front_sound.h"
#include "host/dialog.h"
#include "host/mci.h"
#include "host/process.h"
#include "host/registry.h"
#include "host/system.h"
#include "trace.h"

namespace frontend {

std::string frontTitle;
std::string frontDir;
std::string windowsDir;

namespace {

WindowHandle hiddenWindow = 0;
host::MciDeviceId logoVideo = 0;
// True from a successful open until stopLogo, so idle drawing and closing touch the device only
// while it is open.
bool videoPlays = false;

// A directory or other non-regular file of that name counts as absent.
bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Goes by the registry key alone; no file of the game is looked for.
bool isInstalled() { return isRegKeyPresent(host::RegRoot::HKEY_LOCAL_MACHINE, kUninstallKey) == 1; }

// A text value of at most 512 bytes ("" when it cannot be read).
std::string readText(const char* key, const char* name) {
    char buffer[512] = {};
    host::RegType type = host::RegType::REG_NONE;
    // One byte is held back from the zeroed buffer, so the text stays terminated even when the
    // value fills all 511 bytes offered. A longer value makes readRegValue fail and gives "".
    std::uint32_t size = sizeof buffer - 1;
    if (readRegValue(host::RegRoot::HKEY_LOCAL_MACHINE, key, name, type, buffer, size) != 0 ||
        type != host::RegType::REG_SZ)
        return {};
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// Only one front end at a time: the first holds a lock on a file of the per-user home.
bool anotherFrontEndRuns() {
    // The directory has to exist first, because open creates the file but not its parent.
    host::ensureDirectory(host::homeDirectory());
    const std::string path = host::homeDirectory() + "/frontend.lock";
    // O_CLOEXEC keeps a started program from inheriting the descriptor; otherwise the game could
    // go on holding the lock after the front end has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Without a lock file the check cannot be made, and the front end starts anyway.
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;  // kept open (and locked) while we run
    ::close(fd);
    return true;
}

// May be called repeatedly: several messages can end the logo, and only the first call after a
// start closes the video.
void stopLogo() {
    if (videoPlays) {
        host::mciPauseVideo(logoVideo);
        host::mciCloseVideo(logoVideo);
        videoPlays = false;
    }
}

}  // namespace

// "/opt/ze2/front" gives "/opt/ze2/". Keeping the slash lets callers append a file name directly.
std::string directoryOf(const std::string& modulePath) {
    const auto slash = modulePath.rfind('/');
    return slash == std::string::npos ? std::string{} : modulePath.substr(0, slash + 1);
}

// The low byte of the version word is the major version: 3 gives 1, 4 gives 0.
int isOldWindows() { return (host::versionWord() & 0xFF) < 4 ? 1 : 0; }

// "uninst -a b" gives the program "uninst" and the arguments " -a b", leading space included.
// Without a space the whole line is the program and the arguments are empty.
int splitCommandLine(const std::string& line, std::string& program, std::string& arguments) {
    const auto space = line.find(' ');
    program = line.substr(0, space);
    arguments = space == std::string::npos ? std::string{} : line.substr(space);
    return 1;
}

void startProgram(const std::string& directory, const std::string& file, const std::string& arguments,
                  int inWindowsDir) {
    // The arguments become separate words of the new program's argument vector: no shell ever
    // sees the registered text.
    host::createProcess(directory + file, host::splitArguments(arguments), inWindowsDir ? windowsDir : directory);
}

host::LResult hiddenWndProc(WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam) {
    switch (message) {
    case WM_FRONT_START:
        // runDialog returns only when the logo has ended, so the main dialog cannot appear over
        // the video.
        runDialog(*dialogTemplate(IDD_LOGO), logoDlgProc);
        runDialog(*dialogTemplate(IDD_MENU), frontMenuDlgProc);
        break;
    case host::WM_CLOSE:
    case host::WM_DESTROY:
        host::postQuitMessage(0);
        break;
    default:
        break;
    }
    return host::defWindowProc(window, message, wParam, lParam);
}

host::LResult logoDlgProc(WindowHandle dialog, std::uint32_t message, host::WParam, host::LParam) {
    switch (message) {
    case host::WM_INITDIALOG:
        joySetCapture(dialog, 20);
        setDialogCaption(dialog, frontTitle);
        // Posted rather than done here, so that the init message returns before the video is
        // opened.
        host::postMessage(dialog, WM_LOGO_START, 0, 0);
        return 1;
    case WM_LOGO_START:
        if (host::mciOpenVideo(frontDir + kLogoVideo, logoVideo) == host::MciError::None) {
            sndPlaySound("");  // the video has the stage to itself
            // MCI_NOTIFY with this dialog as its target brings MM_MCINOTIFY at the end of the
            // video, which closes the logo below.
            host::mciPlayVideo(logoVideo, host::MciFlags::MCI_NOTIFY, dialog);
            videoPlays = true;
        } else {
            // A video that cannot be opened takes the same way out as a key press, so the player
            // goes straight on to the main dialog.
            host::postMessage(dialog, host::WM_COMMAND, 0, 0);
        }
        return 1;
    case WM_ENTERIDLE:
        if (videoPlays) showVideoFrame(logoVideo);
        return 1;
    // The command's id is not looked at: any command, a joystick button, the end of the video or a
    // close skips the rest of the logo.
    case host::MM_MCINOTIFY:
    case host::WM_COMMAND:
    case MM_JOY1BUTTONDOWN:
    case host::WM_CLOSE:
    case host::WM_DESTROY:
        stopLogo();
        joyReleaseCapture();
        endDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

host::LResult frontMenuDlgProc(WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam) {
    switch (message) {
    case host::WM_INITDIALOG: {
        const bool installed = isInstalled();
        // The same button plays the game or, when it is not installed, runs the installer; only
        // its text (9 or 10) tells which.
        setDlgItemText(dialog, IDC_PLAY, loadString(installed ? 9 : 10));
        enableControl(dialog, IDC_PLAY, true);
        enableControl(dialog, IDC_UNINSTALL, installed);
        enableControl(dialog, IDC_OPTION, installed);
        // Without an installed game the joystick stays uncaptured, so its button cannot set off
        // the installer.
        if (installed) joySetCapture(dialog, 20);
        setDialogCaption(dialog, frontTitle);
        // The picture is painted into its control only; behind the dialog the screen is plain.
        setDlgItemText(dialog, IDC_PICTURE, frontDir + pictureFileName());
        showPlainScreen();
        sndPlaySound(frontDir + "launch.wav");
        return 1;
    }
    case MM_JOY1BUTTONDOWN:
        // A button is a click on the first button, and only while that button has the focus.
        if (buttonState(dialog, IDC_PLAY) == BST_FOCUS) {
            // Released before the click is posted, so that further presses do not queue more
            // clicks.
            joyReleaseCapture();
            host::postMessage(dialog, host::WM_COMMAND, IDC_PLAY, 0);
        }
        return 1;
    case host::WM_CLOSE:
    case host::WM_DESTROY:
        joyReleaseCapture();
        endDialog(dialog, 0);
        host::postQuitMessage(0);
        return 1;
    case host::WM_COMMAND:
        // The low word carries the control's id; the high word is left out of the comparison.
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_PLAY:
            if (isInstalled()) {
                endDialog(dialog, 0);
                std::string path = readText(kAppPathsKey, "Path");
                // startProgram joins directory and file as they are, so "/games/ze2" needs its
                // closing slash. The empty test comes first because back() requires a character.
                if (path.empty() || path.back() != '/') path += '/';
                startProgram(path, kGameProgram, "", 0);
            } else {
                host::createProcess(frontDir + kInstaller, {}, frontDir);
                endDialog(dialog, 0);
            }
            return 1;
        case IDC_UNINSTALL: {
            if (!isInstalled()) return 1;
            std::string program, arguments;
            splitCommandLine(readText(kUninstallKey, "UninstallString"), program, arguments);
            // The registered program part is never run: the uninstaller is always ours.
            startProgram(windowsDir, kUninstaller, arguments, 0);
            endDialog(dialog, 0);
            return 1;
        }
        case IDC_OPTION:
            // The options run as a nested modal dialog; the main dialog is not ended and carries
            // on afterwards.
            if (isInstalled()) runDialog(*dialogTemplate(IDD_OPTIONS), optionsDlgProc);
            return 1;
        case IDC_VIEW_INFO: {
            const std::string help = loadString(7);
            // Checked beforehand so that a missing help file (text 5) and a viewer that fails to
            // start (text 6) get different messages.
            if (!fileExists(frontDir + help)) {
                host::messageBox(0, loadString(5), loadString(2), host::BoxButtons::Ok);
            } else if (!host::createProcess(kHelpViewer, {help}, frontDir)) {
                host::messageBox(0, loadString(6), loadString(2), host::BoxButtons::Ok);
            }
            return 1;
        }
        case IDC_CLOSE:
        case IDCANCEL:
            endDialog(dialog, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int frontMain() {
    setLanguage(userLanguage());
    host::setDialogScript(currentLanguage() == Language::Japanese ? host::DialogScript::Japanese
                                                                  : host::DialogScript::Latin);
    if (isOldWindows()) {
        host::messageBox(0, loadString(4), loadString(2), host::BoxButtons::Ok);
        return 0;
    }
    frontTitle = loadString(1);
    if (anotherFrontEndRuns()) {
        // The running one comes to the front (once its window is up) and this one ends.
        host::detail::trace("log another front end runs");
        const WindowHandle other = host::findWindow("ZE2Start", frontTitle);
        if (other) host::setForegroundWindow(other);
        return 0;
    }
    if (!loadRegistryApi()) return 0;
    windowsDir = host::windowsDirectory() + "/";
    frontDir = directoryOf(host::modulePath());
    host::WindowClass wc;
    wc.className = "ZE2Start";
    wc.proc = hiddenWndProc;
    wc.style = host::CS_HREDRAW | host::CS_VREDRAW;
    registerFrontEndIcon();
    wc.iconId = 105;
    host::registerClass(wc);
    hiddenWindow = host::createWindow("ZE2Start", frontTitle, 0, 10, 10, 50, 50);
    if (!hiddenWindow) return 1;  // no display to show anything on (the host said why)
    host::postMessage(hiddenWindow, WM_FRONT_START, 0, 0);
    host::Message m;
    while (host::getMessage(m)) {
        host::translateMessage(m);
        host::dispatchMessage(m);
    }
    return 0;
}

}  // namespace frontend
