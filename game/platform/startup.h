// The program's globals, its exit, the full-screen message box and a few shared routines. The start-up
// that sets them (WinMain) sits at the top of the game, in app/.
#pragma once
#include <cstdint>
#include <string>

#include "host/geometry.h"
#include "host/window.h"

extern std::uintptr_t appInstance;
extern std::string programDir;
extern std::int32_t lobbyLaunch;
extern host::WindowHandle mainWindow;
extern host::Rect screenRect;
extern host::Rect displayRect;

[[noreturn]] void quitApp();
void showFullScreenMessage(const char* text);
void destroyImeWindow();
// Writes n in decimal; the buffer holds at least 12 characters.
void formatInt(std::int32_t n, char* buffer);
void logTrace(const char* text);

// The program directory of an executable path: cut at its last '\' or '/', empty when there is none.
std::string cutProgramDir(const std::string& path);
// 1 when the command line is exactly "lobby".
std::int32_t isLobbyCommandLine(const char* commandLine);

// Hooks the flow calls at fixed moments; they do nothing.
int startupHook();
void shutdownHook();
void sceneStartHook(std::int32_t handle, std::int32_t value, std::int32_t one);
void sceneEndHook(std::int32_t handle, std::int32_t one);
void sceneSetupHook();
void roundEndHook(std::int32_t a, std::int32_t b, std::int32_t one);
void scoreTextHook(const char* text);
void titleStartHook(std::int32_t handle, std::int32_t value);
void pauseHook();
