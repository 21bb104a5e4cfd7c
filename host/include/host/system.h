// Stands in for the module path, command line, Windows directory, process exit and debug output.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// Records the program's arguments; called once by main before anything else.
void setCommandLine(int argc, char** argv);
// The arguments after the program name, joined by single spaces ("" when there are none).
const std::string& commandLine();
// The resolved path of the running executable, or "" when it cannot be resolved.
std::string modulePath();
// The per-user home: $ZINDLE_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/zindle2.
std::string homeDirectory();
// The Windows directory: <home>/windows. Not created here.
std::string windowsDirectory();
// Creates a directory and its parents; true when it exists afterwards.
bool ensureDirectory(const std::string& path);
// Writes a whole file through a temporary file and a rename, so readers never see half of it.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);
// Ends the process with the code: writes "exit <code>" to the trace and shuts the backend down.
[[noreturn]] void exitProcess(int code);
// The debug-output sink: ZINDLE_LOG (a file, or "-" for standard error) and the trace's "log" line.
void debugOutput(const std::string& text);
// Beep(frequency, duration): a short warning sound (0, 0 for the default one).
void beep(std::uint32_t frequency, std::uint32_t duration);
// The platform version word the programs may ask for: the host's own setting ZINDLE_WINVER
// ("NT 4.0" when unset).
std::uint32_t versionWord();

}  // namespace host
