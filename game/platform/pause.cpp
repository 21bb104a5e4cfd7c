#include "platform/pause.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "host/ddraw.h"
#include "host/gdi.h"
#include "host/window.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/peer_link.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/window_proc.h"

host::MenuHandle pauseMenu = 0;
std::int32_t pauseStartedHere = 1;

namespace {

// The frozen screen of the pause, kept so the window can be repainted while the display is
// switched to the GDI surface.
std::unique_ptr<host::DeviceContext> keepPict;
host::BitmapHandle keepPictBmp;

// Copies the shown picture into `keepPict` and shows the GDI surface.
void freezeScreen() {
    host::DeviceContext* surfaceDc = nullptr;
    if (primarySurface) logDirectDrawError(static_cast<std::uint32_t>(primarySurface->getDC(surfaceDc)));
    const int width = surfaceDc ? surfaceDc->width() : 640;
    const int height = surfaceDc ? surfaceDc->height() : 480;
    keepPict = host::createCompatibleDC(surfaceDc);
    if (!keepPict) logTrace("fail make keepPict");
    keepPictBmp = host::createCompatibleBitmap(surfaceDc, width, height);
    if (!keepPictBmp) logTrace("fail make keepPictBmp");
    if (keepPict && keepPictBmp) {
        keepPict->selectBitmap(keepPictBmp);
        if (surfaceDc) keepPict->bitBlt(0, 0, width, height, *surfaceDc, 0, 0, host::SRCCOPY);
    }
    disableFlip();
    if (surfaceDc) logDirectDrawError(static_cast<std::uint32_t>(primarySurface->releaseDC(surfaceDc)));
    flipToGdiSurface();

    // The window shows the frozen picture from now on, and again at every repaint.
    host::DeviceContext* windowDc = host::getWindowDC(mainWindow);
    if (!windowDc) {
        logTrace("fail get GDI hdc");
        return;
    }
    if (keepPict) {
        windowDc->bitBlt(0, 0, std::min(640, keepPict->width()), std::min(480, keepPict->height()), *keepPict, 0, 0,
                         host::SRCCOPY);
    }
    host::releaseWindowDC(mainWindow, windowDc);
}

// Lets go of the snapshot taken by freezeScreen.
void thawScreen() {
    if (keepPict) keepPict->selectBitmap(nullptr);
    keepPict.reset();
    keepPictBmp.reset();
}

}  // namespace

void paintFrozenScreen(host::DeviceContext& window) {
    if (!keepPict) return;
    // Below the menu bar: the bar takes m + 1 rows of the window on top of the picture, none when
    // the menu is drawn over the picture (m = 0).
    const int m = host::systemMetric(host::SM_CYMENUSIZE);
    const int top = m > 0 ? m + 1 : 0;
    const int width = std::min(640, keepPict->width());
    const int height = std::min(480 - m, keepPict->height() - top);
    if (width > 0 && height > 0) window.bitBlt(0, 0, width, height, *keepPict, 0, top, host::SRCCOPY);
}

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
    if (commandCode != Command::Network && musicWasPlaying) playCdTrack(musicIndex, musicLoop);
    thawScreen();
    // Only the machine that paused tells its peer; a pause mirrored from the peer stays quiet.
    if (peerPresent && pauseStartedHere) sendPeerWord("exitpse");
    return 0;
}

void keepPeerToldOfPause() {
    // Paced by the wall's clock: a box may stay open for long, and a run on the virtual clock would
    // otherwise send a word at every read of it.
    static std::chrono::steady_clock::time_point lastTold{};
    if (!pauseMenu || !pauseStartedHere || !peerPresent) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTold < std::chrono::milliseconds(FRAME_TICKS * 16)) return;
    lastTold = now;
    sendPeerWord("paused");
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
            commandCode = Command::None;
            ignoreHeldJoyPauseButtons();
        }
    }
    const std::uint32_t start = getTick();
    while (!tickReached(getTick(), start + static_cast<std::uint32_t>(FRAME_TICKS))) {
    }
    if (peerPresent && pauseStartedHere) sendPeerWord("paused");
    // A pause mirrored from a peer that went silent ends; the network loop then leaves.
    if (!pauseStartedHere && peerLinkSilent()) paused = 0;
}
