// The DirectDraw display: work and keep surfaces, the present, and surface restoration.
#pragma once
#include <cstdint>

#include "host/window.h"

// Sets up the display mode and the surfaces; 1 on success.
int initDirectDraw(host::WindowHandle window);
void releaseDirectDraw();
// Presents the work surface.
void flipScreen();
void clearScreenGrey();
// Restores every surface after a loss.
void resAll();
void restoreScreenFromKeep();
// Makes the GDI surface visible, so a message box shows over the display.
void flipToGdiSurface();
