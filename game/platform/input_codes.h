// The two input words of a frame: the command that menus, screens and the flow read (`commandCode`),
// and a player's input for the shooters (`inputCode` of the player's record).
#pragma once
#include <cstdint>

namespace Command {
enum : std::int16_t {
    None = 0,
    Fire = 1,  // fire or start: player 1's fire key, the left mouse button
    Left = 2,  // player 1's direction keys move the cursors of menus, name entry and route choice
    Right = 3,
    Up = 4,
    Down = 5,
    GameStart = 6,          // the menu commands that make the flow and mode loops leave
    Network = 8,
    ReturnToDemonstration = 9,
};
}  // namespace Command

namespace InputCode {
enum : std::int16_t {
    None = 0,
    Fire = 1,
    Left = 2,      // one step: the angle grows by 1
    Right = 3,     // one step: the angle falls by 1
    Up = 4,        // turn toward straight up; the shooters resolve it into Left or Right
    Down = 5,      // turn away from straight up
    TwoLeft = -4,  // the computer's two steps: angle + 2
    TwoRight = -5,  // angle - 2
    SetAngle = 10,  // SetAngle + a asks for angle a (the mouse aim)
    LastSetAngle = 79,
    Continue = 11,  // shortens a continue count-down (ENTER or a joystick button while one is offered)
};
}  // namespace InputCode
