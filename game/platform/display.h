// The DirectDraw display: work and keep surfaces, the present, and surface restoration.
#pragma once
#include <cstdint>
#include <memory>

#include "host/ddraw.h"
#include "host/gdi.h"
#include "host/geometry.h"
#include "host/window.h"

extern std::unique_ptr<host::DirectDraw> directDraw;
extern std::unique_ptr<host::Surface> primarySurface;
extern host::Surface* backBuffer;
extern std::unique_ptr<host::Surface> workSurface;
extern std::unique_ptr<host::Surface> keepSurface;
extern std::int32_t flipEnabled;
extern host::Point keepOrigin;
// Counts the calls of flipScreen: every frame loop calls it once a frame, after drawing, before its wait.
extern std::uint32_t framesFlipped;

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
// The name logDirectDrawError traces for a non-zero result.
const char* directDrawErrorName(std::uint32_t result);
// Makes the GDI surface visible, so a message box shows over the display.
void flipToGdiSurface();
// The pixel value a colour has on the surface (CLR_INVALID: the present first pixel).
std::uint32_t matchColour(host::Surface* surface, host::ColorRef colour);
void setSurfaceColourKey(host::Surface* surface, host::ColorRef colour);
// Stretches a rectangle of a GDI bitmap (w or h 0: its whole size) onto the whole surface.
std::uint32_t ddcopybitmap(host::Surface* surface, const host::BitmapHandle& bitmap, int x, int y, int w, int h);
// The picture blit: repeated while still drawing; a lost surface runs resAll and drops the blit.
void bltPicture(host::Surface* dest, const host::Rect& destRect, host::Surface* source, const host::Rect* sourceRect,
                host::BltFlags flags);
