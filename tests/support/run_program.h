// Runs one of the built programs in headless mode and collects what it left behind.
#pragma once
#include <map>
#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    long peakRssKb = 0;              // the program's largest resident size
    double seconds = 0;              // how long it ran
    std::string home;                // the fresh ZINDLE_HOME of the run
    std::vector<std::string> trace;  // the lines of ZINDLE_TRACE
    // The trace lines whose kind (second field) is `kind`, without their time stamps.
    std::vector<std::string> linesOf(const std::string& kind) const;
    bool hasLine(const std::string& kindAndFields) const;
};

// Runs build/bin/<program> with ZINDLE_HOST=headless, a fresh ZINDLE_HOME, a trace file and the
// given extra environment and arguments; waits for it (at most timeoutSeconds).
ProgramRun runProgram(const std::string& program, const std::map<std::string, std::string>& env,
                      const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// The same for a program at `path` (a copy of a built program in a program directory of its own).
ProgramRun runProgramAt(const std::string& path, const std::map<std::string, std::string>& env,
                        const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// A fresh temporary directory.
std::string makeTempDir();
// Writes a text file.
void writeTextFile(const std::string& path, const std::string& text);
