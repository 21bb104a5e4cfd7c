// The headless input script: one event a line, "<frame> <event> <args>", fired during the wait that
// follows that presented frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

struct ScriptEvent {
    enum class Kind { Key, Char, Click, Menu, Dialog, DialogWait, JoyButton, JoyAxis, Close };
    std::int64_t frame = 0;
    Kind kind = Kind::Key;
    int a = 0, b = 0, c = 0;  // key: vk, down(1)/up(0); click: x, y; menu/dialog: id; dialog wait: ms;
                              // joy: n, button/x, down/y
    std::string text;         // char: the character; dialog: the edit text
};

// Parses a script; lines that cannot be read are skipped and reported in `errors`.
std::vector<ScriptEvent> parseInputScript(const std::string& text, std::vector<std::string>* errors = nullptr);

}  // namespace host::detail
