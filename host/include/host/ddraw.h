// Stands in for DirectDraw: the display, primary and back buffer, off-screen surfaces, blit and flip.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/gdi.h"
#include "host/geometry.h"
#include "host/window.h"

namespace host {

// Result codes, with the platform's values.
enum class DdResult : std::uint32_t {
    DD_OK = 0,
    DDERR_UNSUPPORTED = 0x80004001u,
    DDERR_GENERIC = 0x80004005u,  // also E_FAIL
    DDERR_OUTOFMEMORY = 0x8007000Eu,
    DDERR_INVALIDPARAMS = 0x80070057u,
    DDERR_INVALIDMODE = 0x88760078u,
    DDERR_INVALIDOBJECT = 0x88760082u,
    DDERR_INVALIDRECT = 0x88760096u,
    DDERR_NOCLIPLIST = 0x887600CDu,
    DDERR_NOEXCLUSIVEMODE = 0x887600E1u,
    DDERR_SURFACEBUSY = 0x887601AEu,
    DDERR_SURFACELOST = 0x887601C2u,
    DDERR_WASSTILLDRAWING = 0x8876021Cu,
    DDERR_NOPALETTEATTACHED = 0x8876023Cu,
    DDERR_NOTLOCKED = 0x88760248u,
};
inline constexpr DdResult E_FAIL = DdResult::DDERR_GENERIC;

#define HOST_DD_FLAGS(E)                                                                                          \
    constexpr E operator|(E a, E b) { return static_cast<E>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b)); } \
    constexpr bool any(E a, E b) { return (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)) != 0; }

enum class SurfaceCaps : std::uint32_t {
    NONE = 0,
    DDSCAPS_BACKBUFFER = 0x4,
    DDSCAPS_COMPLEX = 0x8,
    DDSCAPS_FLIP = 0x10,
    DDSCAPS_OFFSCREENPLAIN = 0x40,
    DDSCAPS_PRIMARYSURFACE = 0x200,
    DDSCAPS_SYSTEMMEMORY = 0x800,
    DDSCAPS_VIDEOMEMORY = 0x4000,
};
HOST_DD_FLAGS(SurfaceCaps)

enum class BltFlags : std::uint32_t {
    NONE = 0,
    DDBLT_COLORFILL = 0x400,
    DDBLT_KEYSRC = 0x8000,
    DDBLT_ROP = 0x20000,
    DDBLT_WAIT = 0x1000000,
};
HOST_DD_FLAGS(BltFlags)

enum class CooperativeLevel : std::uint32_t {
    DDSCL_FULLSCREEN = 0x1,
    DDSCL_ALLOWREBOOT = 0x2,
    DDSCL_NORMAL = 0x8,
    DDSCL_EXCLUSIVE = 0x10,
};
HOST_DD_FLAGS(CooperativeLevel)
#undef HOST_DD_FLAGS

enum class WaitVb : std::uint32_t { DDWAITVB_BLOCKBEGIN = 0x1 };

struct SurfaceDesc {
    SurfaceCaps caps = SurfaceCaps::NONE;
    int width = 0;   // ignored for the primary surface, which takes the display mode's size
    int height = 0;
    int backBufferCount = 0;
    int rgbBitCount = 16;  // filled by getSurfaceDesc: always 16 (5-6-5)
};

struct BltFx {
    std::uint32_t rop = SRCCOPY;
    std::uint16_t fillColour = 0;  // a pixel value, for DDBLT_COLORFILL
};

// A clipper: bound to a window (clips to the window's area) or holding a list of rectangles.
class Clipper {
public:
    DdResult setWindow(WindowHandle window);
    DdResult setClipList(const std::vector<Rect>& rects);

private:
    friend class Surface;  // a blit walks the list in place
    WindowHandle window_ = 0;
    bool hasList_ = false;
    std::vector<Rect> rects_;
};

struct LockedSurface {
    std::uint16_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0;
    int height = 0;
};

class Surface {
public:
    Surface(SurfaceCaps caps, int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Copies (DDBLT_ROP), keys (DDBLT_KEYSRC) or fills (DDBLT_COLORFILL) into `dest` (the whole
    // surface when null) from `sourceRect` of `source` (its whole area when null), stretching by nearest
    // pixel. A source rectangle outside the source gives DDERR_INVALIDRECT; the destination is clipped
    // by the clipper, and without one a destination outside the surface gives DDERR_INVALIDRECT.
    DdResult blt(const Rect* dest, Surface* source, const Rect* sourceRect, BltFlags flags, const BltFx* fx = nullptr);
    // Shows the back buffer (primary surface only).
    DdResult flip();
    DdResult getAttachedSurface(SurfaceCaps caps, Surface*& out);
    DdResult setClipper(std::shared_ptr<Clipper> clipper);
    // The source colour key: pixel values from low to high are not drawn by DDBLT_KEYSRC.
    DdResult setColorKey(std::uint16_t low, std::uint16_t high);
    DdResult lock(const Rect* rect, LockedSurface& out);
    DdResult unlock();
    DdResult getDC(DeviceContext*& out);
    DdResult releaseDC(DeviceContext* dc);
    DdResult restore();
    DdResult isLost() const;
    DdResult getSurfaceDesc(SurfaceDesc& out) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Video-memory surfaces (the primary chain and plain ones not asked for system memory) can be lost.
    bool inVideoMemory() const { return video_; }
    // Direct pixel access for the presenter and tests.
    const std::uint16_t* pixels() const { return pixels_.data(); }
    void markLost();

private:
    friend class DirectDraw;
    SurfaceCaps caps_;
    int width_, height_;
    bool video_;
    bool lost_ = false;
    bool locked_ = false;
    bool hasKey_ = false;
    std::uint16_t keyLow_ = 0, keyHigh_ = 0;
    std::vector<std::uint16_t> pixels_;
    std::shared_ptr<Clipper> clipper_;
    std::unique_ptr<Surface> back_;  // the primary's back buffer
    std::unique_ptr<DeviceContext> dc_;
    bool dcOut_ = false;
};

class DirectDraw {
public:
    DirectDraw();
    ~DirectDraw();
    DdResult setCooperativeLevel(WindowHandle window, CooperativeLevel level);
    // 16 bits per pixel only.
    DdResult setDisplayMode(int width, int height, int bitsPerPixel);
    DdResult createSurface(const SurfaceDesc& desc, std::unique_ptr<Surface>& out);
    DdResult createClipper(std::shared_ptr<Clipper>& out);
    DdResult waitForVerticalBlank(WaitVb flags);
    // Makes the surface that GDI draws on (the primary's own buffer) the shown one.
    DdResult flipToGDISurface();
    int modeWidth() const { return modeW_; }
    int modeHeight() const { return modeH_; }

private:
    int modeW_ = 640, modeH_ = 480;
    bool exclusive_ = false;
};

// Opens the display (fails with ZINDLE_FAULT=ddraw-init).
DdResult createDirectDraw(std::unique_ptr<DirectDraw>& out);

}  // namespace host
