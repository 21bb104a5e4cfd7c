/*
 * Holds the program's globals and a few shared routines: the exit, a message box over the
 * full-screen display, path cutting and number formatting. quitApp shuts the subsystems down one
 * after another and ends the process. The hooks have no effect, and startupHook reports 1.
 */
#include "platform/startup.h"

#include <cstdio>
#include <cstring>

#include "host/system.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/peer_link.h"
#include "platform/pictures.h"
#include "platform/sound.h"

std::uintptr_t appInstance = 0;
std::string programDir;
std::int32_t lobbyLaunch = 0;
host::WindowHandle mainWindow = 0;
host::Rect screenRect{0, 0, 320, 240};
host::Rect displayRect{0, 0, 640, 480};

std::string cutProgramDir(const std::string& path) {
    // Byte by byte: UTF-8 continuation bytes never equal '\' or '/', so no character is split.
    std::size_t cut = 0;
    // The last separator wins and is itself cut off: "C:\game\a.exe" gives "C:\game".
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/') cut = i;
    }
    return path.substr(0, cut);
}

std::int32_t isLobbyCommandLine(const char* commandLine) {
    return commandLine && std::strcmp(commandLine, "lobby") == 0 ? 1 : 0;
}

void quitApp() {
    stopCd();
    pumpMessage();
    // Comes before the DirectDraw release because the loaded pictures hold surfaces.
    closePictureBank();
    releaseDirectDraw();
    releaseDirectSound();
    releaseInputDevices();
    closePeerSession();
    pumpMessage();
    host::showCursor(true);
    // exitProcess does not return, so the options have to be written before it.
    saveOptions();
    shutdownHook();
    host::exitProcess(0);
}

void showFullScreenMessage(const char* text) {
    // The message box is drawn by GDI and would be hidden if another surface were showing.
    flipToGdiSurface();
    destroyImeWindow();
    host::showCursor(true);
    host::messageBox(mainWindow, text, kEdition.windowName);
    host::showCursor(false);
    destroyImeWindow();
    host::redrawWindow(mainWindow, host::RDW_FRAME);
    resAll();
    restoreScreenFromKeep();
}

// There is no input-method window to remove here.
void destroyImeWindow() {}

// The longest result, "-2147483648", is 11 characters and a terminator, which fills the 12
// exactly.
void formatInt(std::int32_t n, char* buffer) { std::snprintf(buffer, 12, "%d", n); }

void logTrace(const char* text) { host::debugOutput(text ? text : ""); }

int startupHook() { return 1; }
void shutdownHook() {}
void sceneStartHook(std::int32_t, std::int32_t, std::int32_t) {}
void sceneEndHook(std::int32_t, std::int32_t) {}
void sceneSetupHook() {}
void roundEndHook(std::int32_t, std::int32_t, std::int32_t) {}
void scoreTextHook(const char*) {}
void titleStartHook(std::int32_t, std::int32_t) {}
void pauseHook() {}
