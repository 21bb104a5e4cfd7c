// Input devices and the per-frame input poll.
#pragma once
#include <cstdint>

extern std::int16_t commandCode;
extern std::int32_t inputSeen;
extern std::int32_t joyPauseLatch;
extern std::int32_t keyStatePage;

// Sets up the keyboard and joystick devices; 1 on success.
int initDirectInput(std::uintptr_t instance, std::uintptr_t window);
void releaseInputDevices();
// One poll: dispatches one waiting window message and reads the keys. Returns `inputSeen`.
std::int32_t pollInput(int mode);
// Dispatches one waiting window message, if any.
void pumpMessage();
