// A private X server (Xvfb) for runs of the programs with their real SDL windows, and its screen.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "support/image_file.h"
#include "support/run_program.h"

class XvfbDisplay {
public:
    // Starts a server of that size on a free display number; `ok()` tells whether it came up.
    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return pid_ > 0; }
    const std::string& name() const { return name_; }  // ":<n>", for DISPLAY
    // What the screen shows now.
    bool screen(RgbImage& out) const;
    // Starts a program on this display with the SDL backend (not headless).
    RunningProgram start(const std::string& program, std::map<std::string, std::string> env,
                         const std::vector<std::string>& args = {}) const;
    // Runs xdotool with these arguments on this display; its exit code.
    int xdotool(const std::vector<std::string>& args) const;

private:
    int pid_ = 0;
    std::string name_;
    std::string fbdir_;
};
