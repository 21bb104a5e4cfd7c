/*
 * Turns the text of an input script into a list of events ordered by frame. parseInputScript
 * splits the text, drops blank lines and # comments and gives each other line to parseLine, which
 * reads the frame and event name and then the arguments that event takes, using readInt for
 * numbers. A line that fails is reported and skipped without stopping the rest.
 */
#include "input_script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace host::detail {
namespace {

// Takes the next word only if all of it is a number: 0x10 gives 16, while 12px fails and leaves
// out unchanged.
bool readInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 0);  // decimal, or 0x.. hex
    if (!end || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// May leave e partly filled when it returns false, so the caller must discard it then.
bool parseLine(const std::string& line, ScriptEvent& e) {
    std::istringstream in(line);
    long long frame = 0;
    std::string kind;
    if (!(in >> frame >> kind) || frame < 0) return false;
    e.frame = frame;
    if (kind == "key") {
        std::string dir;
        if (!readInt(in, e.a) || !(in >> dir) || e.a < 0 || e.a > 255) return false;
        if (dir != "down" && dir != "up") return false;
        e.kind = ScriptEvent::Kind::Key;
        e.b = dir == "down";
        return true;
    }
    if (kind == "char") {
        std::string c;
        // One byte only, so a character that takes several bytes in UTF-8 is refused; a space
        // cannot be given, since reading a word skips it.
        if (!(in >> c) || c.size() != 1) return false;
        e.kind = ScriptEvent::Kind::Char;
        e.text = c;
        return true;
    }
    if (kind == "click") {
        e.kind = ScriptEvent::Kind::Click;
        return readInt(in, e.a) && readInt(in, e.b);
    }
    if (kind == "menu") {
        e.kind = ScriptEvent::Kind::Menu;
        return readInt(in, e.a);
    }
    if (kind == "dialog") {
        e.kind = ScriptEvent::Kind::Dialog;
        // Remembers the place before the word, because a word other than "wait" must be read again
        // as the control id.
        const auto at = in.tellg();
        std::string word;
        if (in >> word && word == "wait") {
            e.kind = ScriptEvent::Kind::DialogWait;
            return readInt(in, e.a) && e.a >= 0;
        }
        // Reading the last word of a line sets the end-of-file state, which has to be cleared
        // before going back and reading again.
        in.clear();
        in.seekg(at);
        if (!readInt(in, e.a)) return false;
        // The text is the rest of the line with inner spaces kept: "dialog 12 blue hat" gives id
        // 12 and "blue hat".
        std::getline(in, e.text);
        const auto first = e.text.find_first_not_of(' ');
        e.text = first == std::string::npos ? std::string() : e.text.substr(first);
        return true;
    }
    if (kind == "joy") {
        std::string what;
        // Joystick, button and axis numbers are not range-checked here; readJoystick skips or
        // clamps them when it applies the events.
        if (!readInt(in, e.a) || !(in >> what)) return false;
        if (what == "button") {
            std::string dir;
            if (!readInt(in, e.b) || !(in >> dir) || (dir != "down" && dir != "up")) return false;
            e.kind = ScriptEvent::Kind::JoyButton;
            e.c = dir == "down";
            return true;
        }
        if (what == "axis") {
            e.kind = ScriptEvent::Kind::JoyAxis;
            return readInt(in, e.b) && readInt(in, e.c);
        }
        return false;
    }
    if (kind == "close") {
        e.kind = ScriptEvent::Kind::Close;
        return true;
    }
    return false;
}

}  // namespace

std::vector<ScriptEvent> parseInputScript(const std::string& text, std::vector<std::string>* errors) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts skipped lines too, so that an error names the line's place in the text.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent e;
        if (parseLine(line, e)) {
            events.push_back(e);
        } else if (errors) {
            errors->push_back("line " + std::to_string(lineNo) + ": " + line);
        }
    }
    // Events keep their file order within a frame.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
    // pumpEvents and the binary search in converse both rely on this frame order.
    return events;
}

}  // namespace host::detail
