#include "sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../src/common_events.h"
#include "../src/queue.h"
#include "../src/settings.h"
#include "host/keys.h"
#include "host/resources.h"

namespace host::detail {

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

SdlBackend::SdlBackend() {
    installTerminationHandler();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGTERM is ours: it closes the window orderly
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // No timer subsystem: nothing here uses SDL's timers, and its thread, started before the video,
    // makes the display's set-up some milliseconds slower.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    }
    start_ = SDL_GetTicks64();
    wakeEvent_ = SDL_RegisterEvents(1);
}

SdlBackend::~SdlBackend() { shutdown(); }

// The video drivers that show nothing: SDL falls back to them when no display can be reached.
bool invisibleVideoDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

namespace {
// Our value for an environment variable that SDL or a library below it reads while the window is
// made. One the user set stays; ours is taken away again, so that programs started from here choose
// their own.
class EnvDefault {
public:
    EnvDefault(const char* name, const char* value) : name_(name), ours_(!std::getenv(name)) {
        if (ours_) setenv(name, value, 1);
    }
    ~EnvDefault() {
        if (ours_) unsetenv(name_);
    }
    EnvDefault(const EnvDefault&) = delete;
    EnvDefault& operator=(const EnvDefault&) = delete;

private:
    const char* name_;
    bool ours_;
};
}  // namespace

bool SdlBackend::openWindow(const WindowClass& windowClass, const std::string& caption) {
    if (faultActive("window-create")) return false;
    // Without a graphics card the renderer is Mesa's software rasterizer, which starts a thread for
    // every processor and wakes each of them for every picture; a 640x480 picture keeps up at the
    // display's rate with two, at a fraction of the processor time.
    const EnvDefault threadCount("LP_NUM_THREADS", "2");
    if (!videoUp_) {
        // The window class is what the desktop tells the window by (X11 WM_CLASS); SDL reads it
        // from the environment when the video starts.
        bool started = false;
        {
            const EnvDefault x11Class("SDL_VIDEO_X11_WMCLASS", windowClass.className.c_str());
            const EnvDefault waylandClass("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.className.c_str());
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (!started || (invisibleVideoDriver(SDL_GetCurrentVideoDriver()) && !(asked && *asked))) {
            std::fprintf(stderr,
                         "cannot open the display: set DISPLAY to the X display to show the window on, "
                         "or ZINDLE_HOST=headless to run without one\n");
            if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        videoUp_ = true;
    }
    // Full screen: a window made at the desktop's own size and place, so that it covers the screen
    // also where no window manager carries out the full-screen request.
    Uint32 flags = SDL_WINDOW_SHOWN;
    SDL_Rect at{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
    if (settings().windowed) {
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_GetDisplayBounds(0, &at) != 0) at = SDL_Rect{0, 0, 640, 480};
    }
    window_ = SDL_CreateWindow(caption.c_str(), at.x, at.y, at.w, at.h, flags);
    if (!window_) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_Surface* icon = loadImageResource(windowClass.iconId, "ICON")) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // Nothing is presented before the program's first frame: a present of its own would only delay
    // that frame.
    return true;
}

void SdlBackend::closeWindow() {
    dropImageTextures();
    frameOnShow_ = false;
    inTexture_.clear();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

namespace {
// The programs wait in ticks of 16 ms (the game's tick is the millisecond count shifted right by
// four), so nothing they wait for comes before the tick changes. A loop that has polled this often
// within one tick, with no frame shown, is waiting.
constexpr std::uint64_t kTickMs = 16;
constexpr int kPollsBeforeSleep = 16;
}  // namespace

void SdlBackend::waitForEvent(std::uint64_t untilMs) {
    const std::uint64_t now = millis();
    if (now >= untilMs) return;
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, static_cast<int>(untilMs - now));
    lastDisplayRead_ = SDL_GetTicks64();  // the wait has read the display's events
    if (got) handle(e);
}

bool SdlBackend::sleepIfWaiting() {
    const std::uint64_t tick = millis() / kTickMs;
    if (tick != pollTick_ || frames_ != pollFrames_) {
        pollTick_ = tick;
        pollFrames_ = frames_;
        polls_ = 0;
    }
    // Messages a busy wait leaves queued are no reason to stay awake: it reads none until it ends.
    // Nor are the display's events still queued (the network's wake-up among them, which comes
    // during nearly every network frame): the wait takes the first of them at once, and the pump
    // after it the rest, where staying awake would spin until the next pump.
    if (++polls_ < kPollsBeforeSleep) return false;
    waitForEvent((tick + 1) * kTickMs);
    return true;
}

void SdlBackend::idle() { sleepIfWaiting(); }

void SdlBackend::wake() {
    if (wakeEvent_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

void SdlBackend::onClockRead() {
    // Busy waits read the clock without pumping: once they are seen waiting they sleep until the
    // tick changes; until then they keep the window alive every few milliseconds.
    if (sleepIfWaiting() || SDL_GetTicks64() - lastPump_ >= 4) pumpEvents();
}

void SdlBackend::pumpEvents() {
    lastPump_ = SDL_GetTicks64();
    // The display's events are read at most once a millisecond (a wait that just ended has read
    // them): each reading costs system calls, and a loop that polls faster than that would find
    // nothing new. What is queued already (events pushed from other threads among them) is taken
    // at every pump.
    if (lastPump_ != lastDisplayRead_) {
        lastDisplayRead_ = lastPump_;
        SDL_PumpEvents();
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
    pumpCommonEvents();
    renderUi();
}

void SdlBackend::handle(const SDL_Event& e) {
    if (uiActive()) menuRedraws_ = kMenuSettleFrames;  // the menu may look different after it
    if (uiEvent(e)) return;
    switch (e.type) {
    case SDL_QUIT:
        queueInput(WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            queueInput(WM_CLOSE, 0, 0);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            invalidateWindow();
            // The picture last shown is shown again at once, fitted to the new size: a game that
            // waits (for its network peer) presents no frame meanwhile. The menu redraws itself.
            if (!uiMode_ && renderer_ && texture_) {
                showPicture();
                showOnScreen(true);
            }
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            queueInput(WM_ACTIVATEAPP, 1, 0);
            queueInput(WM_ACTIVATE, 1, 0);  // WA_ACTIVE
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            queueInput(WM_ACTIVATEAPP, 0, 0);
            queueInput(WM_ACTIVATE, 0, 0);  // WA_INACTIVE
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        surfacesLost_ = true;
        frameOnShow_ = false;
        inTexture_.clear();
        if (e.type == SDL_RENDER_DEVICE_RESET && texture_) SDL_DestroyTexture(texture_);
        if (e.type == SDL_RENDER_DEVICE_RESET) texture_ = nullptr;
        if (e.type == SDL_RENDER_DEVICE_RESET) dropImageTextures();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int vk = virtualKeyFromScancode(e.key.keysym.scancode);
        if (!vk) break;
        const bool down = e.type == SDL_KEYDOWN;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (down && alt && vk == VK_F4) {
            queueInput(WM_CLOSE, 0, 0);
            break;
        }
        LParam l = 1 | (static_cast<LParam>(e.key.keysym.scancode & 0xFF) << 16);
        if (e.key.repeat) l |= 0x40000000;
        if (!down) l |= static_cast<LParam>(0xC0000000u);
        std::uint32_t msg = down ? WM_KEYDOWN : WM_KEYUP;
        if (alt || vk == VK_MENU) msg = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
        queueInput(msg, static_cast<WParam>(vk), l);
        break;
    }
    case SDL_MOUSEMOTION: {
        const SDL_Point p = windowToPicture(e.motion.x, e.motion.y);
        queueInput(WM_MOUSEMOVE, 0, (p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_Point p = windowToPicture(e.button.x, e.button.y);
        const LParam pos = (p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) queueInput(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down, pos);
        if (e.button.button == SDL_BUTTON_RIGHT) queueInput(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? 2 : 0, pos);
        break;
    }
    default:
        break;
    }
}

BoxAnswer SdlBackend::messageBox(const std::string& caption, const std::string& text, BoxButtons buttons) {
    SDL_MessageBoxButtonData data[2]{};
    int count = 1;
    data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    if (buttons == BoxButtons::OkCancel) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"};
        count = 2;
    } else if (buttons == BoxButtons::YesNo) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 6, "Yes"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 7, "No"};
        count = 2;
    }
    // A desktop full-screen window would cover the box: step out of full screen while it is up.
    const bool full = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full) SDL_SetWindowFullscreen(window_, 0);
    frameOnShow_ = false;  // the box may have covered the window
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window_, caption.c_str(), text.c_str(), count, data, nullptr};
    int pressed = 1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s (%s)\n", caption.c_str(), text.c_str(), SDL_GetError());
        pressed = 1;
    }
    if (full) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return static_cast<BoxAnswer>(pressed < 0 ? 2 : pressed);
}

int SdlBackend::screenWidth() {
    SDL_DisplayMode m;
    if (videoUp_ && SDL_GetDesktopDisplayMode(0, &m) == 0) return m.w;
    return 640;
}

int SdlBackend::screenHeight() {
    SDL_DisplayMode m;
    if (videoUp_ && SDL_GetDesktopDisplayMode(0, &m) == 0) return m.h;
    return 480;
}

// Where the picture sits in the window, worked out from the renderer's real output size at every
// use (the window may not have the size asked for, and may be resized or switched at any time):
// the largest whole multiple that fits, centred, letter-boxed; a screen smaller than the picture
// gets it scaled down.
SDL_Rect SdlBackend::pictureRect() const {
    int ow = 640, oh = 480;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const int tw = texture_ ? textureW_ : 640;
    const int th = texture_ ? textureH_ : 480;
    int w = 0, h = 0;
    if (ow >= tw && oh >= th) {
        const int scale = std::min(ow / tw, oh / th);
        w = tw * scale;
        h = th * scale;
    } else {
        const double scale = std::min(static_cast<double>(ow) / tw, static_cast<double>(oh) / th);
        w = std::max(1, static_cast<int>(tw * scale));
        h = std::max(1, static_cast<int>(th * scale));
    }
    return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
}

// A point of the window in the picture's pixels (mouse events reach the game in those).
SDL_Point SdlBackend::windowToPicture(int x, int y) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
        x = x * ow / ww;
        y = y * oh / wh;
    }
    const SDL_Rect pic = pictureRect();
    const int tw = texture_ ? textureW_ : 640, th = texture_ ? textureH_ : 480;
    return SDL_Point{(x - pic.x) * tw / std::max(1, pic.w), (y - pic.y) * th / std::max(1, pic.h)};
}

void SdlBackend::showPicture() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (!texture_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // Only the black bars around the picture are filled, not the whole window under it: a present
    // then costs the picture's pixels once.
    int ow = 640, oh = 480;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect pic = pictureRect();
    const SDL_Rect bars[] = {{0, 0, ow, pic.y},
                             {0, pic.y + pic.h, ow, oh - pic.y - pic.h},
                             {0, pic.y, pic.x, pic.h},
                             {pic.x + pic.w, pic.y, ow - pic.x - pic.w, pic.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &pic);
}

bool SdlBackend::intoTexture(const std::uint16_t* pixels, int width, int height, bool* changed) {
    if (!renderer_ || !pixels) return false;
    if (!texture_ || textureW_ != width || textureH_ != height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureW_ = width;
        textureH_ = height;
        inTexture_.clear();
    }
    if (!texture_) return false;
    // Only what differs from what the texture holds is uploaded: runs of changed rows (gaps of a
    // few rows are taken along, each upload having a cost of its own), each from the leftmost to
    // the rightmost changed column of its rows. The upload converts every pixel it is given, and a
    // frame often changes in part, or (a wait's) not at all.
    const std::size_t w = static_cast<std::size_t>(width), rowBytes = w * 2;
    const auto row = [&](int y) { return pixels + static_cast<std::size_t>(y) * w; };
    const auto held = [&](int y) { return &inTexture_[static_cast<std::size_t>(y) * w]; };
    const auto upload = [&](int from, int to, int left, int right) {
        const SDL_Rect area{left, from, right - left, to - from};
        SDL_UpdateTexture(texture_, &area, row(from) + left, static_cast<int>(rowBytes));
        for (int y = from; y < to; ++y)
            std::memcpy(held(y) + left, row(y) + left, static_cast<std::size_t>(right - left) * 2);
    };
    if (inTexture_.size() != w * height) {
        inTexture_.assign(pixels, pixels + w * height);
        SDL_UpdateTexture(texture_, nullptr, pixels, static_cast<int>(rowBytes));
        if (changed) *changed = true;
        return true;
    }
    // The changed columns of a changed row, in steps of four pixels.
    const auto columns = [&](int y, int& left, int& right) {
        const std::uint16_t *a = row(y), *b = held(y);
        const auto same = [&](int x) { return std::memcmp(a + x, b + x, 8) == 0; };
        const int whole = width / 4 * 4;
        int l = 0, r = width;
        if (whole == width) {
            while (l < whole && same(l)) l += 4;
            while (r - 4 > l && same(r - 4)) r -= 4;
        }
        left = std::min(left, l);
        right = std::max(right, r);
    };
    constexpr int kGapRows = 8;
    int runStart = -1, lastDirty = -1, left = width, right = 0;
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(row(y), held(y), rowBytes) == 0) continue;
        if (runStart >= 0 && y - lastDirty > kGapRows) {
            upload(runStart, lastDirty + 1, left, right);
            runStart = -1;
            left = width;
            right = 0;
        }
        if (runStart < 0) runStart = y;
        lastDirty = y;
        columns(y, left, right);
    }
    if (runStart >= 0) upload(runStart, lastDirty + 1, left, right);
    if (changed) *changed = lastDirty >= 0;
    return true;
}

void SdlBackend::showOnScreen(bool frame) {
    SDL_RenderPresent(renderer_);
    frameOnShow_ = frame;
    if (!shownOnce_) {
        shownOnce_ = true;
        if (cursorAsked_ >= 0) SDL_ShowCursor(cursorAsked_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

// The pointer is shown or hidden with the first picture, not before it: hiding it has the X library
// look for a themed cursor on disk, which would only hold that picture back.
void SdlBackend::setCursorVisible(bool visible) {
    if (!shownOnce_) {
        cursorAsked_ = visible ? 1 : 0;
        return;
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::present(const std::uint16_t* pixels, int width, int height) {
    ++frames_;
    if (!renderer_ || !pixels) return;
    // A frame the same as the one on show is not presented again: the screen would not change.
    bool changed = true;
    if (intoTexture(pixels, width, height, &changed) && (changed || !frameOnShow_)) {
        showPicture();
        showOnScreen(true);
    }
    traceFrame(frames_, pixels, width, height);  // once it is shown: where a trace is read, start-up timing
}

void SdlBackend::paintWindow(const std::uint16_t* pixels, int width, int height) {
    if (!intoTexture(pixels, width, height)) return;
    if (uiMode_) {
        lastUiFrame_ = 0;  // the menu draws the picture under itself, at once
        menuRedraws_ = std::max(menuRedraws_, 1);
        renderUi();
        return;
    }
    showPicture();
    showOnScreen(true);
}

void SdlBackend::raiseWindow() {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

// An ICON or BITMAP resource (a BMP file; 32-bit ones carry alpha), or nullptr.
SDL_Surface* loadImageResource(int id, const char* type) {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (id <= 0 || !findResource(std::to_string(id).c_str(), type, &data, &size)) return nullptr;
    return SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
}

void SdlBackend::shutdown() {
    audio().close();  // waits for an opening still under way, which SDL_Quit must not meet
    shutdownUi();
    closeWindow();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
    SDL_Quit();
}

}  // namespace host::detail
