// Drives the real game headless through its screens, in one run per test: the program stops at
// each progress text it logs, and the keys for a screen are added relative to the frame at which it
// began. The keys reach the program exactly as from a script file, so the run is the run of the
// whole script (run() replays it from a file when asked after the live run has ended).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace scripted {

inline constexpr int VK_SPACE = 32, VK_LEFT = 37, VK_RIGHT = 39;

// A fresh home whose options file has the defaults, with the given Game Mode (1, the "Zindle 2"
// rules, unless told; 2 is the default), shown at 320x240 (a smaller present keeps the long runs quick).
inline std::string makeHome(const std::string& program = binDir() + "/zindra", int gameMode = 1) {
    const std::string home = makeTempDir();
    const std::string dir = makeTempDir();
    writeTextFile(dir + "/input.txt", "0 close\n");
    runProgramAt(program, {{"ZINDLE_HOME", home}, {"ZINDLE_INPUT", dir + "/input.txt"}, {"ZINDLE_RUN_MS", "60000"}});
    std::fstream f(home + "/windows/zindle2.dat", std::ios::in | std::ios::out | std::ios::binary);
    if (f) {
        f.seekp(0);
        const char mode[2] = {static_cast<char>(gameMode), 0};
        f.write(mode, 2);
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

// Reads one trace line: a frame count, or a progress text of the flow.
inline void readProgressLine(const std::string& line, int& frames, std::vector<Progress>& out) {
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

inline std::vector<Progress> progressOf(const ProgramRun& run) {
    std::vector<Progress> out;
    int frames = 0;
    for (const auto& line : run.trace) readProgressLine(line, frames, out);
    return out;
}

// A progress text is named by its first words: "route 1" names "route 1" but not "route 12".
inline bool named(const std::string& text, const std::string& name) {
    if (text.compare(0, name.size(), name) != 0) return false;
    return text.size() == name.size() || text[name.size()] == ' ' || text[name.size()] == ',';
}

// A key pressed `offset` frames after the last frame before the screen's text, released a frame
// later. The offset is 1 or more: a key due at that very frame could come before the text in a run
// of the script from a file, and the live run would no longer be that run.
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
    ScriptedGame(std::string program, std::string home) : program_(std::move(program)), home_(std::move(home)) {}

    // The whole script so far, to `runMs` (the live run goes on to there, else a fresh run).
    ProgramRun run(std::int64_t runMs) {
        if (!live_ || live_->ended()) live_ = std::make_unique<LiveRun>(program_, env(), script_, runMs);
        ProgramRun r = live_->finish(runMs);
        live_.reset();
        return r;
    }

    // Runs on until the step's screen shows and adds its keys; false when the screen never came.
    bool answer(const Step& step, std::int64_t& lastMs) {
        const std::int64_t limit = lastMs + step.withinMs;
        // A screen already passed in this run is met again from the start.
        if (live_ && (live_->ended() || occurrenceIndex(step) >= 0)) live_.reset();
        if (!live_) {
            live_ = std::make_unique<LiveRun>(program_, env(), script_, limit);
            progress_.clear();
            frames_ = 0;
        } else {
            live_->resume(limit);
        }
        std::vector<std::string> lines;
        while (live_->toNextStop(lines)) {
            const std::size_t before = progress_.size();
            readProgress(lines);
            lines.clear();
            for (std::size_t i = before; i < progress_.size(); ++i) {
                if (!named(progress_[i].text, step.text) || occurrenceIndex(step) != static_cast<int>(i)) continue;
                const Progress& p = progress_[i];
                std::ostringstream s;
                for (const Tap& t : step.taps) {
                    EXPECT_GE(t.offset, 1) << step.text;
                    s << p.lastFrame + t.offset << " key " << t.vk << " down\n";
                    s << p.lastFrame + t.offset + 1 << " key " << t.vk << " up\n";
                }
                script_ += s.str();
                live_->send(s.str());
                lastMs = p.ms;
                return true;
            }
            live_->resume(limit);
        }
        readProgress(lines);
        return false;
    }

    // What the run showed so far, for a failure message.
    std::string seen() const {
        std::string out;
        for (const Progress& p : progress_) out += p.text + " @" + std::to_string(p.lastFrame) + "; ";
        return out;
    }
    const std::string& script() const { return script_; }

  private:
    std::map<std::string, std::string> env() const { return {{"ZINDLE_HOME", home_}}; }

    // The index in progress_ of the step's screen, -1 while it has not shown.
    int occurrenceIndex(const Step& step) const {
        int seen = 0;
        for (std::size_t i = 0; i < progress_.size(); ++i) {
            if (named(progress_[i].text, step.text) && ++seen == step.occurrence) return static_cast<int>(i);
        }
        return -1;
    }

    void readProgress(const std::vector<std::string>& lines) {
        for (const auto& line : lines) readProgressLine(line, frames_, progress_);
    }

    std::string program_, home_, script_;
    std::unique_ptr<LiveRun> live_;
    std::vector<Progress> progress_;  // of the live run
    int frames_ = 0;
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
