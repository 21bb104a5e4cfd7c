// The front end's start-up, logo dialog (114) and main dialog (127), and the programs it starts.
#pragma once
#include <string>

#include "front_dialog.h"

namespace frontend {

inline constexpr std::uint32_t WM_FRONT_START = host::WM_USER + 700;
inline constexpr std::uint32_t WM_LOGO_START = host::WM_USER + 800;
inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZE2DeinstKey";
inline constexpr const char* kAppPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZE2.EXE";
inline constexpr const char* kLogoVideo = "Quillstone.avi";
inline constexpr const char* kGameProgram = "zindra";
inline constexpr const char* kInstaller = "setup.exe";
inline constexpr const char* kUninstaller = "uninst.EXE";
inline constexpr const char* kHelpViewer = "winhelp";

extern std::string frontTitle;
extern std::string frontDir;    // ends with '/'
extern std::string windowsDir;  // ends with '/'

// The program; returns the exit code (0).
int frontMain();
int isOldWindows();
host::LResult hiddenWndProc(WindowHandle window, std::uint32_t message, host::WParam wParam, host::LParam lParam);
host::LResult logoDlgProc(WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam);
host::LResult frontMenuDlgProc(WindowHandle dialog, std::uint32_t message, host::WParam wParam, host::LParam lParam);

// Splits at the first space: the text before it, and the rest from the space on.
int splitCommandLine(const std::string& line, std::string& program, std::string& arguments);
// Starts directory + file with the argument text split into words; the working directory is
// windowsDir when inWindowsDir, else the directory. A failure is not reported.
void startProgram(const std::string& directory, const std::string& file, const std::string& arguments,
                  int inWindowsDir);
// The directory part of a program path, its closing '/' kept ("" when it has none).
std::string directoryOf(const std::string& modulePath);

}  // namespace frontend
