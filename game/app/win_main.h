// The program's start-up, at the top of the game: it sets up the platform's services, links network
// play into them, readies the game state and runs the flow.
#pragma once
#include <cstdint>

// The start-up sequence; returns 0 when start-up fails and never returns after a successful one.
int WinMain(std::uintptr_t instance, std::uintptr_t previous, const char* commandLine, int showCommand);
int createMainWindow(std::uintptr_t instance, int showCommand);
void initGameState();
