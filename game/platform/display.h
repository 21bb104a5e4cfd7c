// The DirectDraw display: work and keep surfaces, the present, and surface restoration.
#pragma once
#include <cstdint>

#include "host/geometry.h"
#include "host/window.h"

extern std::int32_t flipEnabled;
extern host::Point keepOrigin;

// Sets up the display mode and the surfaces; 1 on success.
int initDirectDraw(host::WindowHandle window);
void releaseDirectDraw();
// Restores every lost surface; 0, or the first failing result code.
std::uint32_t resAll();
// Presents the work surface.
void flipScreen();
void createKeepSurface(const host::Rect& sceneRect);
void releaseKeepSurface();
void saveScreenToKeep();
void restoreScreenFromKeep();
void saveRectToKeep(const host::Rect& workRect, const host::Rect& keepRect);
void restoreRectFromKeep(const host::Rect& keepRect, const host::Rect& workRect);
void drawSpriteToKeep(int picture, int x, int y);
void drawSpriteToKeepCentred(int picture, int cx, int cy);
void clearScreen();
void clearScreenGrey();
void disableFlip();
void enableFlip();
// Names a DirectDraw result for the trace; 1 when it is 0, else 0.
int logDirectDrawError(std::uint32_t result);
// Makes the GDI surface visible, so a message box shows over the display.
void flipToGdiSurface();
