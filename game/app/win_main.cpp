#include "app/win_main.h"

#include <cstdlib>
#include <cstring>

#include "app/main_window.h"
#include "flow/characters.h"
#include "flow/flow.h"
#include "host/dialog.h"
#include "host/system.h"
#include "host/window.h"
#include "netplay/session.h"
#include "netplay/transport.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/options.h"
#include "platform/pause.h"
#include "platform/peer_link.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/window_proc.h"
#include "play/player.h"
#include "resources/resources.h"

int createMainWindow(std::uintptr_t, int showCommand) {
    registerGameResources();
    host::WindowClass wc;
    wc.className = kEdition.windowName;
    wc.proc = mainWndProc;
    wc.style = host::CS_HREDRAW | host::CS_VREDRAW;
    wc.iconId = 101;
    wc.menuName = kEdition.windowName;
    host::registerClass(wc);
    mainWindow = host::createWindow(kEdition.windowName, kEdition.windowName, host::WS_POPUP, 0, 0,
                                    host::systemMetric(host::SM_CXSCREEN), host::systemMetric(host::SM_CYSCREEN));
    if (!mainWindow) return 0;
    destroyImeWindow();
    host::showWindow(mainWindow, showCommand);
    host::updateWindow(mainWindow);
    // The result is that of the picture bank, so a 0 here ends start-up although the window
    // already exists.
    return openPictureBank();
}

int WinMain(std::uintptr_t instance, std::uintptr_t, const char* commandLine, int showCommand) {
    // The pause and the exit reach network play through this link: it sits above the platform.
    peerLink.sendWord = [](const char* word) { sendNetMessage(word, 0); };
    peerLink.closeSession = closeDirectPlay;
    peerLink.silent = peerSilent;
    host::setModalStepHook(keepPeerToldOfPause);
    appInstance = instance;
    // Whatever ends the process through exit (a library, a signal handler), the host's objects go
    // in this order before the globals that hold them are destroyed: the pictures before the
    // surfaces, and the receive thread before anything it could still reach.
    std::atexit(releaseHostObjects);
    const std::string path = host::modulePath();
    if (path.empty()) {
        host::messageBox(0, "The program's own path cannot be found.", kEdition.boxCaption);
        return 0;
    }
    programDir = cutProgramDir(path);
    loadOptions();
    lobbyLaunch = isLobbyCommandLine(commandLine);
    startupHook();
    if (!createMainWindow(instance, showCommand)) return 0;
    if (!initDirectSound()) {
        host::messageBox(mainWindow, "DirectX 5 init fail.", kEdition.boxCaption);
        return 0;
    }
    if (!initDirectDraw(mainWindow)) {
        host::messageBox(mainWindow, "DirectX init fail.", kEdition.boxCaption);
        return 0;
    }
    if (!initDirectInput(appInstance, mainWindow)) {
        host::messageBox(mainWindow, "DirectX Init fail.", kEdition.boxCaption);
        return 0;
    }
    loadOptions();
    host::showCursor(false);
    initGameState();
    runGameFlow();
    return 1;
}

void initGameState() {
    gamePlaying = 0;
    continueOffer = 0;
    paused = 0;
    peerPresent = 0;
    aimGuide1P = 0;
    aimGuide2P = 0;
    joyPauseLatch = 0;
    keyStatePage = 0;
    std::memset(typedChars, 0, sizeof typedChars);
    // An idle slot is {1, 0, 0} and not all zero, so the rings are filled slot by slot and cannot
    // be cleared with memset as typedChars is.
    for (auto* ring : {KeyBuf, my_data}) {
        for (int i = 0; i < kKeyRingSlots; ++i) ring[i] = KeySlot{1, 0, 0};
    }
    stopCd();
    // screenRect keeps 320x240 under either option; only displayRect doubles, to 640x480.
    screenRect = host::Rect{0, 0, 320, 240};
    displayRect = options.resolution640 ? host::Rect{0, 0, 640, 480} : host::Rect{0, 0, 320, 240};
    clearSoundEffects();
    // Picture 12 is flipped to the screen before the long run of loads below, so that there is
    // something to see meanwhile.
    loadSprite(12);
    drawSprite(12, 0, 0);
    flipScreen();
    clearScreenGrey();
    for (int n : {Sfx::Fire, Sfx::Tick, Sfx::PopAndDrop, Sfx::Hop, Sfx::LastShot, Sfx::CeilingDown, Sfx::Pop,
                  Sfx::DroppedLand, Sfx::Confirm, Sfx::Start, Sfx::Footstep, Sfx::FieldLost, Sfx::LauncherTurn,
                  Sfx::Ready, Sfx::ReadyBurst, Sfx::RoundLost, Sfx::Erase, Sfx::PiercingBuzz, Sfx::StageClear}) {
        loadSound(n);
    }
    loadSprite(6);
    static constexpr int kRanges[][2] = {{81, 123},  {124, 166}, {167, 176}, {792, 831},  {263, 279},
                                         {926, 988}, {821, 831}, {989, 1016}, {2404, 2428}};
    for (const auto& r : kRanges) loadSprites(r[0], r[1]);
    // Character 0 is loaded once here and stays, as freeCharacterAssets ignores 0.
    loadCharacterAssets(0);
    createFieldRegions();
    clearScreenGrey();
    flipScreen();
}

