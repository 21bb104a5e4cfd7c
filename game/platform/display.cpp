#include "platform/display.h"

#include <memory>

#include "host/ddraw.h"

std::int32_t flipEnabled = 0;
host::Point keepOrigin{};

namespace {
std::unique_ptr<host::DirectDraw> directDraw;
}

// Until the surfaces are built: the display opens and every drawing operation does nothing.
int initDirectDraw(host::WindowHandle) {
    flipEnabled = 1;
    return host::createDirectDraw(directDraw) == host::DdResult::DD_OK ? 1 : 0;
}

void releaseDirectDraw() { directDraw.reset(); }
std::uint32_t resAll() { return 0; }
void flipScreen() {}
void createKeepSurface(const host::Rect& sceneRect) { keepOrigin = host::Point{sceneRect.left, sceneRect.top}; }
void releaseKeepSurface() {}
void saveScreenToKeep() {}
void restoreScreenFromKeep() {}
void saveRectToKeep(const host::Rect&, const host::Rect&) {}
void restoreRectFromKeep(const host::Rect&, const host::Rect&) {}
void drawSpriteToKeep(int, int, int) {}
void drawSpriteToKeepCentred(int, int, int) {}
void clearScreen() {}
void clearScreenGrey() {}
void disableFlip() { flipEnabled = 0; }
void enableFlip() { flipEnabled = 1; }
int logDirectDrawError(std::uint32_t result) { return result == 0 ? 1 : 0; }
void flipToGdiSurface() {}
