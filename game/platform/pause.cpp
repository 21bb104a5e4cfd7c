#include "platform/pause.h"

#include "host/window.h"
#include "netplay/session.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"

host::MenuHandle pauseMenu = 0;
std::int32_t pauseStartedHere = 1;

namespace {

// Copies the shown picture into `keepPict` and shows it on the GDI surface, so the window can
// repaint it while the display is switched away. Until the GDI module is built there is no
// snapshot: the backend keeps showing the last presented frame.
void freezeScreen() {
    disableFlip();
    flipToGdiSurface();
}

// Lets go of the snapshot taken by freezeScreen.
void thawScreen() {}

}  // namespace

int PauseLoop(int startedHere) {
    pauseStartedHere = startedHere;
    logTrace("enter Pause Proc");
    const bool musicWasPlaying = musicPlaying != 0;
    stopCd();
    drawText16(120, 104, "PAUSE");
    flipScreen();
    drawText16(120, 104, "PAUSE");
    waitTicks(20);

    freezeScreen();
    paused = 1;

    pauseMenu = host::loadMenu(appInstance, 102);
    host::setMenu(mainWindow, pauseMenu);
    checkGameModeMenu();
    checkLevelMenu();
    checkCreditsMenu();
    checkMatchPointMenu();
    checkHandicap1PMenu();
    checkHandicap2PMenu();
    checkSoundMenu();
    updateFileMenuItems();
    host::drawMenuBar(mainWindow);

    host::showCursor(true);
    pauseHook();
    // The ESC or PAUSE that started the pause is not its end.
    skipPauseKey = 1;
    joyPausePressed = 0;

    while (paused) stepPauseLoop();

    enableFlip();
    resAll();
    logTrace("after resAll at PauseLoop");
    host::showCursor(false);
    host::setMenu(mainWindow, 0);
    host::destroyMenu(pauseMenu);
    pauseMenu = 0;
    if (commandCode != 8 && musicWasPlaying) playCdTrack(musicIndex, musicLoop);
    thawScreen();
    // Only the machine that paused tells its peer; a pause mirrored from the peer stays quiet.
    if (peerPresent && pauseStartedHere) sendNetMessage("exitpse", 0);
    return 0;
}

void stepPauseLoop() {
    host::Message m;
    if (host::peekMessage(m, host::Peek::Remove)) {
        host::translateMessage(m);
        host::dispatchMessage(m);
    }
    if (joystick1On || joystick2On) {
        // A new press of a joystick's pause button ends the pause; it must be let go before it can
        // start another one.
        pollJoysticks();
        if (joyPausePressed) {
            paused = 0;
            commandCode = 0;
            ignoreHeldJoyPauseButtons();
        }
    }
    const std::uint32_t start = getTick();
    while (!tickReached(getTick(), start + static_cast<std::uint32_t>(FRAME_TICKS))) {
    }
    if (peerPresent && pauseStartedHere) sendNetMessage("paused", 0);
}
