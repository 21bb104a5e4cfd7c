// Runs one of the built programs in headless mode and collects what it left behind.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/edition.h"

// The directory of the programs under test: ZINDLE_TEST_BIN_DIR when set, else the tree of the
// edition ZINDLE_TEST_EDITION names when the build knows one (ZINDLE_EDITION_TREES), else this
// build's bin directory.
const std::string& binDir();
// The edition those programs were built as: ZINDLE_TEST_EDITION (main2x, second2x or two) when set,
// else this build's.
const EditionInfo& testedEdition();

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

// Runs <binDir()>/<program> with ZINDLE_HOST=headless, a fresh ZINDLE_HOME, a trace file and the
// given extra environment and arguments; waits for it (at most timeoutSeconds).
ProgramRun runProgram(const std::string& program, const std::map<std::string, std::string>& env,
                      const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// The same for a program at `path` (a copy of a built program in a program directory of its own).
ProgramRun runProgramAt(const std::string& path, const std::map<std::string, std::string>& env,
                        const std::vector<std::string>& args = {}, int timeoutSeconds = 120);

// A program started by startProgramAt that runs alongside the test until it is waited for.
struct RunningProgram {
    int pid = 0;
    std::string home;
    std::string tracePath;
};
// Starts the program as runProgramAt does, without waiting for it.
RunningProgram startProgramAt(const std::string& path, const std::map<std::string, std::string>& env,
                              const std::vector<std::string>& args = {});
// Waits for it to end (killing it after timeoutSeconds) and collects what it left behind.
ProgramRun waitForProgram(RunningProgram& running, int timeoutSeconds = 120);
// Asks it to end the orderly way (SIGTERM closes its window), then waits as above.
ProgramRun stopProgram(RunningProgram& running, int timeoutSeconds = 30);

// A run the test talks to while it goes (the headless host's conversation over ZINDLE_INPUT): the
// program stops after each line it logs until told to go on, and script lines sent at a stop join its
// input script. The trace it returns is the one a run of the whole script from a file would write.
class LiveRun {
  public:
    // Starts the program with `script` as its input so far and ZINDLE_RUN_MS at `runMs`; stopped
    // before its first frame.
    LiveRun(const std::string& path, const std::map<std::string, std::string>& env, const std::string& script,
            std::int64_t runMs, int timeoutSeconds = 300, const std::vector<std::string>& args = {});
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Adds script lines (sent at a stop, for frames still to come).
    void send(const std::string& lines);
    // Goes on from a stop, with the run limit moved to `runMs`.
    void resume(std::int64_t runMs);
    // Reads the trace to the next stop: the lines read are appended to `lines`. False when the
    // program ended instead (or ran past the time limit and was killed).
    bool toNextStop(std::vector<std::string>& lines);
    // Lets the program run alone to `runMs` and its end; the whole run.
    ProgramRun finish(std::int64_t runMs);
    bool ended() const { return pid_ <= 0; }

  private:
    bool readLine(std::string& line);
    void reap();

    int pid_ = -1, input_ = -1, trace_ = -1;
    std::string buffer_;
    ProgramRun run_;
    std::int64_t deadlineMs_ = 0;  // steady-clock milliseconds
};

// A fresh temporary directory.
std::string makeTempDir();
// Writes a text file.
void writeTextFile(const std::string& path, const std::string& text);
// The whole file, empty when it cannot be read.
std::string readAll(const std::string& path);
