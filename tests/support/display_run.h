// Runs of the programs with their real SDL windows on a test's own X display.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/xvfb.h"

// Starts a program on the display (not headless, no audio device), as startProgramAt does otherwise.
inline RunningProgram startOnDisplay(const XvfbDisplay& display, const std::string& path,
                                     std::map<std::string, std::string> env, const std::vector<std::string>& args = {}) {
    env["ZINDLE_HOST"] = "sdl";
    env["DISPLAY"] = display.name();
    env["SDL_AUDIODRIVER"] = "dummy";
    return startProgramAt(path, env, args);
}

// Runs xdotool on the display; its exit code.
inline int xdotool(const XvfbDisplay& display, const std::vector<std::string>& args) {
    RunningProgram run = startProgramAt("/usr/bin/xdotool", {{"DISPLAY", display.name()}}, args);
    return waitForProgram(run, 30).exitCode;
}
