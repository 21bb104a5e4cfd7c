// The main window's own picture: what GDI draws into the window, shown by the backend in place of
// the display's frames while GDI's surface is in front (a pause, a box).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "host/gdi.h"
#include "queue.h"
#include "trace.h"

namespace host {
namespace {

struct WindowPicture {
    int width = 640;
    int height = 480;
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 0);
    std::unique_ptr<DeviceContext> dc;  // the one context handed out, until released
};

WindowPicture& picture() {
    static WindowPicture p;
    return p;
}

}  // namespace

namespace detail {

void setWindowPictureSize(int width, int height) {
    WindowPicture& p = picture();
    if (width <= 0 || height <= 0 || (p.width == width && p.height == height)) return;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    p.dc.reset();
}

}  // namespace detail

DeviceContext* getWindowDC(WindowHandle window) {
    if (window == 0 || window != detail::mainWindowHandle()) return nullptr;
    WindowPicture& p = picture();
    p.dc = std::make_unique<DeviceContext>(PixelBuffer{p.pixels.data(), p.width, p.height, p.width});
    return p.dc.get();
}

void releaseWindowDC(WindowHandle, DeviceContext* dc) {
    WindowPicture& p = picture();
    if (!dc || dc != p.dc.get()) return;
    if (dc->drawnInto()) {
        char hash[32];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(detail::frameHash(p.pixels.data(), p.width, p.height)));
        detail::trace(std::string("paint ") + hash);
        detail::backend().paintWindow(p.pixels.data(), p.width, p.height);
    }
    p.dc.reset();
}

DeviceContext* beginPaint(WindowHandle window) {
    detail::validateWindow();
    return getWindowDC(window);
}

void endPaint(WindowHandle window, DeviceContext* dc) { releaseWindowDC(window, dc); }

}  // namespace host
