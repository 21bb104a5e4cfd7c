// The whole-program figures of the benchmark program: each is measured side by side with a
// reference in the same run, and printed with its ratio and goal.
#pragma once
#include <string>
#include <vector>

// Runs a program (no shell) and returns what it wrote to standard output.
std::string captureOutput(const std::vector<std::string>& args);

// Measures and prints every figure.
void printFigures();

// The minimal SDL program the SDL figures are compared with: a 640x480 window presented every
// 80 ms, waiting in SDL_WaitEventTimeout between; writes "frame 1" to `traceFile` after its first
// picture. Runs until it is closed or sent SIGTERM.
int minimalSdlLoop(const char* traceFile);
