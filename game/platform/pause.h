// The pause: "PAUSE" over the frozen frame, the pause menu, and its own message loop.
#pragma once
#include <cstdint>

#include "host/gdi.h"
#include "host/menu.h"

// The pause menu while a pause runs, else 0.
extern host::MenuHandle pauseMenu;

// 1 while the running pause was started on this machine; 0 while it mirrors the peer's pause.
extern std::int32_t pauseStartedHere;

// The whole pause; returns 0. The caller reads `commandCode` afterwards. A pause started here sends
// "paused" and "exitpse" to a present peer; one that mirrors the peer's pause (startedHere 0) does not.
int PauseLoop(int startedHere = 1);
// One step of the pause's loop.
void stepPauseLoop();
// While a dialog or box of a pause started here is open: "paused" to a present peer once a step,
// so that the peer does not take a player reading it for gone.
void keepPeerToldOfPause();
// A repaint of the window while paused: the frozen picture into the window's context.
void paintFrozenScreen(host::DeviceContext& window);
