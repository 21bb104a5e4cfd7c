// Drives the real game headless through its screens: the script grows a screen at a time.
//
// The scripted input has to meet screens whose lengths belong to other parts of the game, so each
// run replays the script so far, the flow's progress texts in the trace show the frame at which the
// next screen began, and the keys for that screen are added relative to it. Every run with the same
// script is the same run, so the prefix always replays alike.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace scripted {

inline constexpr int VK_SPACE = 32, VK_LEFT = 37, VK_RIGHT = 39;

// A fresh home whose options file has the defaults with the "Zindle 2" rules (Game Mode 1), shown at
// 320x240 (a smaller present keeps the long runs quick).
inline std::string makeHome(const std::string& program) {
    const std::string home = makeTempDir();
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 close\n");
    runProgramAt(program, {{"ZINDLE_HOME", home}, {"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", "60000"}});
    std::fstream f(home + "/windows/zindle2.dat", std::ios::in | std::ios::out | std::ios::binary);
    if (f) {
        f.seekp(0);
        const char one[2] = {1, 0};
        f.write(one, 2);
        const char zero[4] = {0, 0, 0, 0};
        f.seekp(200);
        f.write(zero, 4);
    }
    return home;
}

// The trace of a run, read as progress texts with the frame count at which each appeared.
struct Progress {
    std::string text;
    int lastFrame;      // frames presented before the text
    std::int64_t ms;
};

inline std::vector<Progress> progressOf(const ProgramRun& run) {
    std::vector<Progress> out;
    int frames = 0;
    for (const auto& line : run.trace) {
        std::istringstream in(line);
        std::int64_t ms = 0;
        std::string kind;
        in >> ms >> kind;
        if (kind == "frame") {
            in >> frames;
        } else if (kind == "log") {
            std::string rest;
            std::getline(in, rest);
            if (rest.size() > 1 && rest.compare(1, 6, "flow: ") == 0) out.push_back({rest.substr(7), frames, ms});
        }
    }
    return out;
}

// A progress text is named by its first words: "route 1" names "route 1" but not "route 12".
inline bool named(const std::string& text, const std::string& name) {
    if (text.compare(0, name.size(), name) != 0) return false;
    return text.size() == name.size() || text[name.size()] == ' ' || text[name.size()] == ',';
}

struct Tap { int offset; int vk; };

// One screen to answer: the n-th (from 1) progress text starting with `text`, and the keys for it.
struct Step {
    std::string text;
    int occurrence;
    std::vector<Tap> taps;
    std::int64_t withinMs = 150000;  // how long after the previous screen this one shows at the latest
};

class ScriptedGame {
  public:
    ScriptedGame(std::string program, std::string home) : program_(std::move(program)), home_(std::move(home)) {
        dir_ = makeTempDir();
    }

    ProgramRun run(std::int64_t runMs) {
        writeTextFile(dir_ + "/input.txt", script_);
        return runProgramAt(program_, {{"ZINDLE_HOME", home_},
                                       {"ZINDLE_INPUT", dir_ + "/input.txt"},
                                       {"ZINDLE_RUN_MS", std::to_string(runMs)}});
    }

    // Runs until the step's screen shows and adds its keys; false when the screen never came.
    bool answer(const Step& step, std::int64_t& lastMs) {
        const ProgramRun r = run(lastMs + step.withinMs);
        int seen = 0;
        seenTexts_.clear();
        for (const Progress& p : progressOf(r)) seenTexts_ += p.text + " @" + std::to_string(p.lastFrame) + "; ";
        for (const Progress& p : progressOf(r)) {
            if (!named(p.text, step.text) || ++seen < step.occurrence) continue;
            std::ostringstream s;
            for (const Tap& t : step.taps) {
                s << p.lastFrame + t.offset << " key " << t.vk << " down\n";
                s << p.lastFrame + t.offset + 1 << " key " << t.vk << " up\n";
            }
            script_ += s.str();
            lastMs = p.ms;
            return true;
        }
        return false;
    }

    // What the last run showed, for a failure message.
    const std::string& seen() const { return seenTexts_; }
    const std::string& script() const { return script_; }

  private:
    std::string program_, home_, dir_, script_, seenTexts_;
};

inline std::vector<std::string> textsStartingWith(const std::vector<Progress>& all, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& p : all) {
        if (named(p.text, prefix)) out.push_back(p.text);
    }
    return out;
}

// Every turn of the flow loop starts with the same pictures loaded: each mode freed what it loaded.
inline void expectSamePicturesAtEveryTop(const std::vector<Progress>& all) {
    const auto tops = textsStartingWith(all, "top");
    ASSERT_GE(tops.size(), 2u);
    for (const auto& t : tops) EXPECT_EQ(t, tops.front());
}

}  // namespace scripted
