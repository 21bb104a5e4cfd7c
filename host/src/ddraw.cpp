/*
 * Keeps DirectDraw surfaces as arrays of 16-bit pixels in ordinary memory and does fills, blits
 * and flips on them in software. setDisplayMode() needs an earlier exclusive
 * setCooperativeLevel(), and a primary surface takes the mode's size when it is created. Pixels
 * reach the backend when flip() swaps the primary's buffer with the back buffer's and presents the
 * result. Surfaces share a registry of video surfaces, a pointer to the one primary and a flag for
 * whose buffer is in front. A loss reported by the backend is noticed in flip(), and affected
 * surfaces refuse drawing until restore().
 */
#include "host/ddraw.h"

#include <algorithm>
#include <cstring>

#include "backend.h"
#include "queue.h"
#include "settings.h"

namespace host {
namespace {

// Every surface that lives in video memory, so a loss can reach them all.
std::vector<Surface*>& videoSurfaces() {
    static std::vector<Surface*> all;
    return all;
}
// Does not own the surface: createSurface() sets the pointer and the surface's destructor clears
// it, which makes room for a new primary.
Surface*& primary() {
    static Surface* p = nullptr;
    return p;
}
// True while the primary holds its original buffer; each successful flip() toggles it, and
// flipToGDISurface() uses it to undo an odd flip.
bool& gdiInFront() {
    static bool g = true;
    return g;
}

// Rectangles that do not meet give a zero width or height, never a negative one: columns 0..10 and
// 20..30 give left 20 and right 10, and right is then raised to 20.
Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}
bool empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

void loseVideoSurfaces() {
    for (Surface* s : videoSurfaces()) s->markLost();
}

// Row kernels of the blit, eight pixels at a time where they can. A key is the range
// keyLow..keyLow+keySpan; (p - keyLow) <= keySpan in 16 bits tests it with one unsigned comparison.
using Px8 = std::uint16_t __attribute__((vector_size(16)));

Px8 load8(const std::uint16_t* p) {
    // The copy through memcpy lets p have any alignment, which matters because a row may start at
    // any column.
    Px8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store8(std::uint16_t* p, Px8 v) { std::memcpy(p, &v, sizeof v); }

bool isKey(std::uint16_t p, std::uint16_t keyLow, std::uint16_t keySpan) {
    // The cast back to 16 bits is essential, as the subtraction is done in int. With keyLow 10 and
    // keySpan 5, pixel 12 gives 2 and is a key, while pixel 8 wraps to 65534 and is not.
    return static_cast<std::uint16_t>(p - keyLow) <= keySpan;
}
// Eight pixels over eight old ones, the key's pixels leaving the old ones.
Px8 keyed8(Px8 in, Px8 old, std::uint16_t keyLow, std::uint16_t keySpan) {
    const Px8 key = reinterpret_cast<Px8>((in - keyLow) <= keySpan);  // all ones where the key is
    return (old & key) | (in & ~key);
}

void keyRow(std::uint16_t* out, const std::uint16_t* in, int n, std::uint16_t keyLow, std::uint16_t keySpan) {
    int x = 0;
    for (; x + 8 <= n; x += 8) store8(out + x, keyed8(load8(in + x), load8(out + x), keyLow, keySpan));
    // The last n % 8 pixels go one by one, so nothing past the end of either row is read or
    // written.
    for (; x < n; ++x) {
        if (!isKey(in[x], keyLow, keySpan)) out[x] = in[x];
    }
}

// Destination columns x0 .. x0+n-1 of an exact double width: column x reads source column x / 2.
void doubleRow(std::uint16_t* out, const std::uint16_t* line, int x0, int n, bool keyed, std::uint16_t keyLow,
               std::uint16_t keySpan) {
    int x = 0;
    const auto one = [&] {
        const std::uint16_t p = line[(x0 + x) >> 1];
        if (!keyed || !isKey(p, keyLow, keySpan)) out[x] = p;
        ++x;
    };
    // An odd start is the second half of a source pixel. With x0 = 3 this writes column 3 from
    // line[1], and the wide loop then starts at column 4 with line[2].
    if (x0 & 1) one();
    // From here x0 + x is even: sixteen destination pixels from eight source pixels.
    for (; x + 16 <= n; x += 16) {
        const Px8 v = load8(line + ((x0 + x) >> 1));
        // Each of the eight source pixels appears twice in a row, the first four in lo and the
        // last four in hi.
        Px8 lo = __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3);
        Px8 hi = __builtin_shufflevector(v, v, 4, 4, 5, 5, 6, 6, 7, 7);
        if (keyed) {
            lo = keyed8(lo, load8(out + x), keyLow, keySpan);
            hi = keyed8(hi, load8(out + x + 8), keyLow, keySpan);
        }
        store8(out + x, lo);
        store8(out + x + 8, hi);
    }
    while (x < n) one();
}

// Any other width: the source column x * sw / dw walked by its quotient and remainder.
void stretchRow(std::uint16_t* out, const std::uint16_t* line, int x0, int n, int sw, int dw, bool keyed,
                std::uint16_t keyLow, std::uint16_t keySpan) {
    // The product is formed in 64 bits, since a wide destination times a wide source can pass the
    // range of int.
    const long long start = static_cast<long long>(x0) * sw;
    int sx = static_cast<int>(start / dw);
    int rem = static_cast<int>(start % dw);
    for (int x = 0; x < n; ++x) {
        const std::uint16_t p = line[sx];
        if (!keyed || !isKey(p, keyLow, keySpan)) out[x] = p;
        // Keeps sx * dw + rem equal to (x0 + x) * sw with rem below dw, so no division is needed
        // per pixel. For sw = 3 and dw = 4 the source columns come out as 0, 0, 1, 2. When
        // shrinking, one step can skip several columns, hence the inner loop.
        rem += sw;
        while (rem >= dw) {
            rem -= dw;
            ++sx;
        }
    }
}

}  // namespace

// ---- clipper ----

DdResult Clipper::setWindow(WindowHandle window) {
    // Window and clip list exclude each other. With a window and no list, blt() clips to the
    // bounds of the surface.
    window_ = window;
    hasList_ = false;
    rects_.clear();
    return DdResult::DD_OK;
}

// An empty list is still a list: blt() then draws nothing and reports success.
DdResult Clipper::setClipList(const std::vector<Rect>& rects) {
    window_ = 0;
    hasList_ = true;
    rects_ = rects;
    return DdResult::DD_OK;
}

// ---- surface ----

Surface::Surface(SurfaceCaps caps, int width, int height)
    : caps_(caps), width_(width), height_(height),
      video_(!any(caps, SurfaceCaps::DDSCAPS_SYSTEMMEMORY)),
      pixels_(static_cast<std::size_t>(width) * height, 0) {
    // The back buffer registers here as well, so a loss reaches it without going through the
    // primary.
    if (video_) videoSurfaces().push_back(this);
}

Surface::~Surface() {
    // Without this removal the registry would keep a dangling pointer, and the next loss would
    // write through it.
    auto& v = videoSurfaces();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (primary() == this) primary() = nullptr;
}

void Surface::markLost() {
    lost_ = true;
    // The contents are gone for good: restore() clears the flag but brings no pixels back, so the
    // caller has to redraw.
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

// Checks state and rectangles first, then fills or copies once per clip rectangle, so a refused
// blit has changed no pixel. A null rectangle means the whole surface.
DdResult Surface::blt(const Rect* dest, Surface* source, const Rect* sourceRect, BltFlags flags, const BltFx* fx) {
    if (lost_) return DdResult::DDERR_SURFACELOST;
    if (locked_ || dcOut_) return DdResult::DDERR_SURFACEBUSY;
    const Rect whole{0, 0, width_, height_};
    const Rect d = dest ? *dest : whole;
    if (empty(d)) return DdResult::DDERR_INVALIDRECT;
    // The rectangles the blit may touch: a clip list's, or the whole surface.
    const Rect* clips = &whole;
    std::size_t clipCount = 1;
    // A clipper permits a destination that hangs over the edge and cuts it off; without one such a
    // destination is an error.
    if (clipper_) {
        if (clipper_->hasList_) {
            clips = clipper_->rects_.data();
            clipCount = clipper_->rects_.size();
        }
    } else if (d.left < 0 || d.top < 0 || d.right > width_ || d.bottom > height_) {
        return DdResult::DDERR_INVALIDRECT;
    }

    if (any(flags, BltFlags::DDBLT_COLORFILL)) {
        const std::uint16_t colour = fx ? fx->fillColour : 0;
        for (std::size_t i = 0; i < clipCount; ++i) {
            // Clipping against whole as well keeps the writes inside pixels_ even if a clip
            // rectangle is larger than the surface.
            const Rect r = intersect(d, intersect(clips[i], whole));
            for (int y = r.top; y < r.bottom; ++y) std::fill_n(&pixels_[y * width_ + r.left], r.right - r.left, colour);
        }
        return DdResult::DD_OK;
    }

    if (!source) return DdResult::DDERR_INVALIDPARAMS;
    if (source->lost_) return DdResult::DDERR_SURFACELOST;
    if (source->locked_) return DdResult::DDERR_SURFACEBUSY;
    const Rect s = sourceRect ? *sourceRect : Rect{0, 0, source->width_, source->height_};
    if (empty(s) || s.left < 0 || s.top < 0 || s.right > source->width_ || s.bottom > source->height_) {
        return DdResult::DDERR_INVALIDRECT;
    }
    // Asking for a keyed blit from a source that has no key set gives a plain copy.
    const bool keyed = any(flags, BltFlags::DDBLT_KEYSRC) && source->hasKey_;
    const int dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();

    // A blit within one surface whose rectangles overlap reads from a copy of the source rectangle, so
    // it comes out as if all pixels were read before any was written.
    const std::uint16_t* src = source->pixels_.data();
    int srcPitch = source->width_;
    int baseX = s.left, baseY = s.top;
    if (source == this && !empty(intersect(s, d))) {
        static std::vector<std::uint16_t> copy;  // kept between blits: no allocation once it is big enough
        copy.resize(static_cast<std::size_t>(sw) * sh);
        for (int y = 0; y < sh; ++y) std::memcpy(&copy[static_cast<std::size_t>(y) * sw], src + (s.top + y) * srcPitch + s.left, sw * 2u);
        src = copy.data();
        srcPitch = sw;
        // The copy holds nothing but the source rectangle, so its rows and columns count from
        // zero.
        baseX = baseY = 0;
    }

    const std::uint16_t keyLow = source->keyLow_, keySpan = static_cast<std::uint16_t>(source->keyHigh_ - source->keyLow_);
    for (std::size_t i = 0; i < clipCount; ++i) {
        const Rect r = intersect(d, intersect(clips[i], whole));
        if (empty(r)) continue;
        // Source positions are measured from the unclipped destination, so clipping hides pixels
        // without shifting the picture. With d.left = -10 and r.left = 0, x0 is 10 and the first
        // ten columns are skipped.
        const int n = r.right - r.left, x0 = r.left - d.left;
        for (int y = r.top; y < r.bottom; ++y) {
            // Nearest pixel: destination column x reads source column x * sw / dw, rows likewise.
            const int sy = baseY + static_cast<int>(static_cast<long long>(y - d.top) * sh / dh);
            const std::uint16_t* line = src + static_cast<std::ptrdiff_t>(sy) * srcPitch + baseX;
            std::uint16_t* out = &pixels_[y * width_ + r.left];
            if (dw == sw) {
                if (keyed) keyRow(out, line + x0, n, keyLow, keySpan);
                else std::memcpy(out, line + x0, n * 2u);
            } else if (dw == 2 * sw) {
                doubleRow(out, line, x0, n, keyed, keyLow, keySpan);
            } else {
                stretchRow(out, line, x0, n, sw, dw, keyed, keyLow, keySpan);
            }
        }
    }
    return DdResult::DD_OK;
}

DdResult Surface::flip() {
    if (!any(caps_, SurfaceCaps::DDSCAPS_PRIMARYSURFACE) || !back_) return DdResult::DDERR_INVALIDOBJECT;
    // The loss is taken before the test below, so this same flip fails and presents nothing.
    if (detail::backend().takeSurfaceLoss()) loseVideoSurfaces();
    if (lost_ || back_->lost_) return DdResult::DDERR_SURFACELOST;
    if (locked_ || back_->locked_) return DdResult::DDERR_SURFACEBUSY;
    // Exchanges the buffers without copying pixels. The Surface objects stay where they are, so a
    // pointer from getAttachedSurface() still means the back buffer.
    std::swap(pixels_, back_->pixels_);
    gdiInFront() = !gdiInFront();
    detail::backend().present(pixels_.data(), width_, height_);
    return DdResult::DD_OK;
}

// The pointer handed out is borrowed: the primary owns its back buffer and destroys it with
// itself.
DdResult Surface::getAttachedSurface(SurfaceCaps caps, Surface*& out) {
    out = nullptr;
    if (!any(caps, SurfaceCaps::DDSCAPS_BACKBUFFER) || !back_) return DdResult::DDERR_INVALIDPARAMS;
    out = back_.get();
    return DdResult::DD_OK;
}

DdResult Surface::setClipper(std::shared_ptr<Clipper> clipper) {
    clipper_ = std::move(clipper);
    return DdResult::DD_OK;
}

DdResult Surface::setColorKey(std::uint16_t low, std::uint16_t high) {
    hasKey_ = true;
    // Ordering the ends keeps keyHigh_ - keyLow_ from going negative, which the range test in
    // isKey() depends on.
    keyLow_ = std::min(low, high);
    keyHigh_ = std::max(low, high);
    return DdResult::DD_OK;
}

// Hands out a pointer straight into pixels_ with the pitch in bytes, two per pixel. Even a partial
// lock makes the whole surface busy for blt(), lock() and getDC() until unlock().
DdResult Surface::lock(const Rect* rect, LockedSurface& out) {
    if (lost_) return DdResult::DDERR_SURFACELOST;
    if (locked_ || dcOut_) return DdResult::DDERR_SURFACEBUSY;
    const Rect r = rect ? *rect : Rect{0, 0, width_, height_};
    if (empty(r) || r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_) return DdResult::DDERR_INVALIDRECT;
    locked_ = true;
    out = LockedSurface{&pixels_[r.top * width_ + r.left], width_ * 2, r.width(), r.height()};
    return DdResult::DD_OK;
}

DdResult Surface::unlock() {
    if (!locked_) return DdResult::DDERR_NOTLOCKED;
    locked_ = false;
    return DdResult::DD_OK;
}

DdResult Surface::getDC(DeviceContext*& out) {
    out = nullptr;
    if (lost_) return DdResult::DDERR_SURFACELOST;
    if (locked_ || dcOut_) return DdResult::DDERR_SURFACEBUSY;
    // The context is built over pixels_ itself, so there is nothing to copy back in releaseDC().
    // It belongs to the surface and dies when released.
    dc_ = std::make_unique<DeviceContext>(PixelBuffer{pixels_.data(), width_, height_, width_});
    dcOut_ = true;
    out = dc_.get();
    return DdResult::DD_OK;
}

DdResult Surface::releaseDC(DeviceContext* dc) {
    if (!dcOut_ || dc != dc_.get()) return DdResult::DDERR_INVALIDPARAMS;
    dcOut_ = false;
    dc_.reset();
    return DdResult::DD_OK;
}

DdResult Surface::restore() {
    lost_ = false;
    // The back buffer is restored along with its primary; other lost surfaces each need their own
    // call.
    if (back_) back_->lost_ = false;
    return DdResult::DD_OK;
}

DdResult Surface::isLost() const { return lost_ ? DdResult::DDERR_SURFACELOST : DdResult::DD_OK; }

DdResult Surface::getSurfaceDesc(SurfaceDesc& out) const {
    out = SurfaceDesc{caps_, width_, height_, back_ ? 1 : 0, 16};
    return DdResult::DD_OK;
}

// ---- display ----

DirectDraw::DirectDraw() = default;
DirectDraw::~DirectDraw() = default;

DdResult DirectDraw::setCooperativeLevel(WindowHandle, CooperativeLevel level) {
    exclusive_ = any(level, CooperativeLevel::DDSCL_EXCLUSIVE);
    return DdResult::DD_OK;
}

DdResult DirectDraw::setDisplayMode(int width, int height, int bitsPerPixel) {
    // Depends on setCooperativeLevel() having been given the exclusive flag.
    if (!exclusive_) return DdResult::DDERR_NOEXCLUSIVEMODE;
    if (bitsPerPixel != 16 || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return DdResult::DDERR_INVALIDMODE;
    }
    modeW_ = width;
    modeH_ = height;
    detail::backend().setDisplayMode(width, height);
    detail::setWindowPictureSize(width, height);
    return DdResult::DD_OK;
}

// A primary surface ignores the width and height in desc and uses the display mode. The shared
// pointer is set after the back buffer check, so a refused request leaves no trace.
DdResult DirectDraw::createSurface(const SurfaceDesc& desc, std::unique_ptr<Surface>& out) {
    if (any(desc.caps, SurfaceCaps::DDSCAPS_PRIMARYSURFACE)) {
        if (primary()) return DdResult::DDERR_INVALIDPARAMS;  // one primary surface per display
        const SurfaceCaps videoCaps = desc.caps | SurfaceCaps::DDSCAPS_VIDEOMEMORY;
        auto p = std::make_unique<Surface>(videoCaps, modeW_, modeH_);
        if (any(desc.caps, SurfaceCaps::DDSCAPS_FLIP)) {
            if (desc.backBufferCount != 1) return DdResult::DDERR_INVALIDPARAMS;
            p->back_ = std::make_unique<Surface>(SurfaceCaps::DDSCAPS_BACKBUFFER | SurfaceCaps::DDSCAPS_VIDEOMEMORY,
                                                 modeW_, modeH_);
        }
        primary() = p.get();
        gdiInFront() = true;
        out = std::move(p);
        return DdResult::DD_OK;
    }
    // The limit also keeps pixel indexes within int: 16384 * 16384 is 268435456.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 16384 || desc.height > 16384) {
        return DdResult::DDERR_INVALIDPARAMS;
    }
    out = std::make_unique<Surface>(desc.caps, desc.width, desc.height);
    return DdResult::DD_OK;
}

DdResult DirectDraw::createClipper(std::shared_ptr<Clipper>& out) {
    out = std::make_shared<Clipper>();
    return DdResult::DD_OK;
}

DdResult DirectDraw::waitForVerticalBlank(WaitVb) {
    detail::backend().waitForVerticalBlank();
    return DdResult::DD_OK;
}

DdResult DirectDraw::flipToGDISurface() {
    Surface* p = primary();
    // Without a back buffer no flip can have happened, so there is nothing to put back.
    if (!p || !p->back_) return DdResult::DD_OK;
    // The primary's own buffer is GDI's; after an odd number of flips it sits behind.
    if (!gdiInFront()) {
        std::swap(p->pixels_, p->back_->pixels_);
        gdiInFront() = true;
    }
    return DdResult::DD_OK;
}

DdResult createDirectDraw(std::unique_ptr<DirectDraw>& out) {
    // An active "ddraw-init" fault makes creation fail on demand.
    if (detail::faultActive("ddraw-init")) return DdResult::DDERR_GENERIC;
    out = std::make_unique<DirectDraw>();
    return DdResult::DD_OK;
}

}  // namespace host
