#include "platform/display.h"

#include <memory>

#include "host/ddraw.h"

namespace {
std::unique_ptr<host::DirectDraw> directDraw;
}

int initDirectDraw(host::WindowHandle) {
    return host::createDirectDraw(directDraw) == host::DdResult::DD_OK ? 1 : 0;
}

void releaseDirectDraw() { directDraw.reset(); }
void flipScreen() {}
void clearScreenGrey() {}
void resAll() {}
void restoreScreenFromKeep() {}
void flipToGdiSurface() {}
