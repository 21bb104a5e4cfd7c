#include "platform/display.h"

#include "platform/options.h"
#include "platform/pictures.h"
#include "platform/startup.h"

using host::BltFlags;
using host::DdResult;

std::unique_ptr<host::DirectDraw> directDraw;
std::unique_ptr<host::Surface> primarySurface;
host::Surface* backBuffer = nullptr;
std::unique_ptr<host::Surface> workSurface;
std::unique_ptr<host::Surface> keepSurface;
std::int32_t flipEnabled = 0;
std::uint32_t framesFlipped = 0;
// The scene position of the keep surface's upper left pixel, subtracted from scene coordinates to
// reach a pixel of the keep.
host::Point keepOrigin{};

namespace {

// Makes a second releaseDirectDraw do nothing until initDirectDraw runs again.
bool released = false;

std::uint32_t code(DdResult r) { return static_cast<std::uint32_t>(r); }

host::Rect moved(const host::Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// A plain copy whose result nobody looks at (the keep rectangle copies).
void copyRect(host::Surface* dest, const host::Rect& d, host::Surface* source, const host::Rect& s) {
    if (!dest || !source) return;
    host::BltFx fx;
    dest->blt(&d, source, &s, BltFlags::DDBLT_ROP, &fx);
}

void fillWork(host::StockBrush brush) {
    if (!workSurface) return;
    host::DeviceContext* dc = nullptr;
    if (workSurface->getDC(dc) != DdResult::DD_OK) return;
    dc->fillRect(screenRect, brush);
    workSurface->releaseDC(dc);
}

}  // namespace

// The steps depend on each other: the exclusive level comes before the mode change, and the
// primary surface before its attached back buffer. A failure returns 0 at once and leaves what was
// already created in the globals, where releaseDirectDraw can free it.
int initDirectDraw(host::WindowHandle window) {
    flipEnabled = 1;
    released = false;
    if (host::createDirectDraw(directDraw) != DdResult::DD_OK) return 0;
    using L = host::CooperativeLevel;
    if (directDraw->setCooperativeLevel(window, L::DDSCL_EXCLUSIVE | L::DDSCL_FULLSCREEN | L::DDSCL_ALLOWREBOOT) !=
        DdResult::DD_OK) {
        return 0;
    }
    const bool big = options.resolution640 != 0;
    if (directDraw->setDisplayMode(big ? 640 : 320, big ? 480 : 240, 16) != DdResult::DD_OK) return 0;
    using C = host::SurfaceCaps;
    host::SurfaceDesc primary;
    primary.caps = C::DDSCAPS_PRIMARYSURFACE | C::DDSCAPS_FLIP | C::DDSCAPS_COMPLEX;
    primary.backBufferCount = 1;
    if (directDraw->createSurface(primary, primarySurface) != DdResult::DD_OK) return 0;
    if (primarySurface->getAttachedSurface(C::DDSCAPS_BACKBUFFER, backBuffer) != DdResult::DD_OK) return 0;
    host::SurfaceDesc work;
    work.caps = C::DDSCAPS_OFFSCREENPLAIN;
    // The work surface keeps this size in both display modes, so drawing code works in one set of
    // coordinates and only the present has to scale.
    work.width = 320;
    work.height = 240;
    if (directDraw->createSurface(work, workSurface) != DdResult::DD_OK) return 0;
    std::shared_ptr<host::Clipper> clipper;
    if (directDraw->createClipper(clipper) != DdResult::DD_OK) return 0;
    if (clipper->setWindow(window) != DdResult::DD_OK) return 0;
    // With a clipper attached, a blit that reaches past the surface's edge is cut there; without
    // one DirectDraw refuses the whole blit.
    if (workSurface->setClipper(clipper) != DdResult::DD_OK) return 0;
    return resAll() == 0 ? 1 : 0;
}

void releaseDirectDraw() {
    if (released) return;
    released = true;
    // The borrowed pointer is cleared before its owner goes, and the surfaces go before the
    // DirectDraw object that made them.
    backBuffer = nullptr;
    primarySurface.reset();
    workSurface.reset();
    keepSurface.reset();
    directDraw.reset();
}

std::uint32_t resAll() {
    host::Surface* chain[] = {primarySurface.get(), backBuffer, workSurface.get(), keepSurface.get()};
    for (host::Surface* s : chain) {
        if (!s) continue;
        const DdResult r = s->restore();
        if (r != DdResult::DD_OK) return code(r);
    }
    for (Sprite& sp : sprites) {
        if (!sp.loaded || !sp.surface) continue;
        const DdResult r = sp.surface->restore();
        if (r != DdResult::DD_OK) return code(r);
        // Picture surfaces live in system memory and keep their pixels; with no bitmap this does nothing.
        ddcopybitmap(sp.surface.get(), sp.bitmap, 0, 0, sp.rect.right, sp.rect.bottom);
    }
    return 0;
}

void flipScreen() {
    ++framesFlipped;
    if (!backBuffer || !workSurface) return;
    const host::Rect source{0, 0, 320, 240};
    host::BltFx fx;
    backBuffer->blt(&displayRect, workSurface.get(), &source, BltFlags::DDBLT_ROP, &fx);
    if (!flipEnabled) return;
    directDraw->waitForVerticalBlank(host::WaitVb::DDWAITVB_BLOCKBEGIN);
    for (;;) {
        const DdResult r = primarySurface->flip();
        if (r == DdResult::DDERR_WASSTILLDRAWING) continue;
        if (r == DdResult::DDERR_SURFACELOST && resAll() == code(DdResult::DDERR_WASSTILLDRAWING)) continue;
        break;
    }
}

void bltPicture(host::Surface* dest, const host::Rect& destRect, host::Surface* source, const host::Rect* sourceRect,
                BltFlags flags) {
    if (!dest || !source) return;
    host::BltFx fx;
    for (;;) {
        const DdResult r = dest->blt(&destRect, source, sourceRect, flags, &fx);
        if (r == DdResult::DDERR_WASSTILLDRAWING) continue;
        if (r == DdResult::DDERR_SURFACELOST) resAll();
        return;
    }
}

void createKeepSurface(const host::Rect& sceneRect) {
    releaseKeepSurface();
    // Set even when no surface can be made, so the origin belongs to the latest scene whether or
    // not it has a keep.
    keepOrigin = host::Point{sceneRect.left, sceneRect.top};
    if (!directDraw) return;
    host::SurfaceDesc desc;
    desc.caps = host::SurfaceCaps::DDSCAPS_OFFSCREENPLAIN | host::SurfaceCaps::DDSCAPS_SYSTEMMEMORY;
    desc.width = sceneRect.width();
    desc.height = sceneRect.height();
    // A scene whose rectangle is empty simply has no keep: its copies then do nothing.
    if (directDraw->createSurface(desc, keepSurface) != DdResult::DD_OK) return;
    std::shared_ptr<host::Clipper> clipper;
    if (directDraw->createClipper(clipper) == DdResult::DD_OK) {
        clipper->setClipList({host::Rect{0, 0, desc.width, desc.height}});
        keepSurface->setClipper(clipper);
    }
    keepSurface->restore();
    host::DeviceContext* dc = nullptr;
    if (keepSurface->getDC(dc) == DdResult::DD_OK) {
        // A new surface's pixels are undefined, so scene parts that nothing draws would show
        // garbage without this fill.
        dc->fillRect(host::Rect{0, 0, desc.width, desc.height}, host::StockBrush::BLACK_BRUSH);
        keepSurface->releaseDC(dc);
    }
}

void releaseKeepSurface() { keepSurface.reset(); }

void saveScreenToKeep() { copyRect(keepSurface.get(), screenRect, workSurface.get(), screenRect); }

void restoreScreenFromKeep() {
    copyRect(workSurface.get(), screenRect, keepSurface.get(), moved(screenRect, -keepOrigin.x, -keepOrigin.y));
}

// workRect is in work surface pixels and keepRect in scene coordinates. With keepOrigin at (-32,
// -16), a keepRect starting at (0, 0) lands at (32, 16) in the keep. The two should be equal in
// size, since the blit stretches to fit.
void saveRectToKeep(const host::Rect& workRect, const host::Rect& keepRect) {
    copyRect(keepSurface.get(), moved(keepRect, -keepOrigin.x, -keepOrigin.y), workSurface.get(), workRect);
}

void restoreRectFromKeep(const host::Rect& keepRect, const host::Rect& workRect) {
    copyRect(workSurface.get(), workRect, keepSurface.get(), moved(keepRect, -keepOrigin.x, -keepOrigin.y));
}

void drawSpriteToKeep(int picture, int x, int y) {
    Sprite* sp = usableSprite(picture);
    if (!sp || !keepSurface) return;
    const host::Rect dest = moved(sp->rect, x - keepOrigin.x, y - keepOrigin.y);
    // A keyed sprite leaves the background showing wherever its pixels match the colour key; an
    // unkeyed one overwrites its whole rectangle.
    bltPicture(keepSurface.get(), dest, sp->surface.get(), nullptr,
               sp->keyed ? BltFlags::DDBLT_KEYSRC : BltFlags::DDBLT_ROP);
}

void drawSpriteToKeepCentred(int picture, int cx, int cy) {
    const host::Rect r = spriteRect(picture);
    // Right and bottom serve as width and height, so the sprite's rectangle has to start at (0,
    // 0). Halves round down: a sprite 33 wide starts 16 left of cx.
    drawSpriteToKeep(picture, cx - r.right / 2, cy - r.bottom / 2);
}

void clearScreen() { fillWork(host::StockBrush::BLACK_BRUSH); }
void clearScreenGrey() { fillWork(host::StockBrush::GRAY_BRUSH); }
void disableFlip() { flipEnabled = 0; }
void enableFlip() { flipEnabled = 1; }

const char* directDrawErrorName(std::uint32_t result) {
    switch (static_cast<DdResult>(result)) {
    case DdResult::DDERR_UNSUPPORTED: return "DDERR_UNSUPPORTED";
    case DdResult::DDERR_GENERIC: return "DDERR_GENERIC";
    case DdResult::DDERR_INVALIDPARAMS: return "DDERR_INVALIDPARAMS";
    case DdResult::DDERR_INVALIDOBJECT: return "DDERR_INVALIDOBJECT";
    case DdResult::DDERR_NOEXCLUSIVEMODE: return "DDERR_NOEXCLUSIVEMODE";
    case DdResult::DDERR_SURFACELOST: return "DDERR_SURFACELOST";
    case DdResult::DDERR_NOPALETTEATTACHED: return "DDERR_NOPALETTEATTACED";
    default: return "DDERR_other retrun";
    }
}

int logDirectDrawError(std::uint32_t result) {
    if (result == 0) return 1;
    logTrace(directDrawErrorName(result));
    return 0;
}

void flipToGdiSurface() {
    if (directDraw) directDraw->flipToGDISurface();
}

// Lets GDI do the conversion: it writes the colour to the first pixel, reads the raw value back
// through a lock, then restores the pixel. The device context is released before the lock because
// a surface can't be locked while one is held. A failed lock gives CLR_INVALID.
std::uint32_t matchColour(host::Surface* surface, host::ColorRef colour) {
    if (!surface) return host::CLR_INVALID;
    host::ColorRef remembered = host::CLR_INVALID;
    host::DeviceContext* dc = nullptr;
    if (colour != host::CLR_INVALID && surface->getDC(dc) == DdResult::DD_OK) {
        remembered = dc->getPixel(0, 0);
        dc->setPixel(0, 0, colour);
        surface->releaseDC(dc);
    }
    std::uint32_t value = host::CLR_INVALID;
    host::LockedSurface locked;
    DdResult r;
    while ((r = surface->lock(nullptr, locked)) == DdResult::DDERR_WASSTILLDRAWING) {
    }
    if (r == DdResult::DD_OK) {
        // The surface's pixels are 16 bits wide: read one pixel, never past a one-pixel surface's end.
        value = locked.pixels[0];
        surface->unlock();
    }
    if (colour != host::CLR_INVALID && surface->getDC(dc) == DdResult::DD_OK) {
        dc->setPixel(0, 0, remembered);
        surface->releaseDC(dc);
    }
    return value;
}

void setSurfaceColourKey(host::Surface* surface, host::ColorRef colour) {
    if (!surface) return;
    const std::uint32_t key = matchColour(surface, colour);
    if (key == host::CLR_INVALID) return;
    // Low and high ends are the same, so exactly one pixel value is transparent.
    surface->setColorKey(static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(key));
}

std::uint32_t ddcopybitmap(host::Surface* surface, const host::BitmapHandle& bitmap, int x, int y, int w, int h) {
    if (!surface || !bitmap) return code(host::E_FAIL);
    // A lost surface gives no device context, so it is restored before one is asked for.
    surface->restore();
    auto memory = host::createCompatibleDC(nullptr);
    if (!memory) {
        logTrace("createcompatible dc failed\n");
        return code(host::E_FAIL);
    }
    memory->selectBitmap(bitmap);
    if (w == 0) w = bitmap->width;
    if (h == 0) h = bitmap->height;
    host::SurfaceDesc desc;
    surface->getSurfaceDesc(desc);
    host::DeviceContext* dc = nullptr;
    const DdResult r = surface->getDC(dc);
    if (r == DdResult::DD_OK) {
        dc->stretchBlt(0, 0, desc.width, desc.height, *memory, x, y, w, h, host::SRCCOPY);
        surface->releaseDC(dc);
    }
    // Reports whether the device context was obtained, not how the stretch went.
    return code(r);
}
