#include "sdl_backend.h"

#include <cstdio>

#include "../src/common_events.h"
#include "../src/queue.h"
#include "../src/settings.h"
#include "host/keys.h"

namespace host::detail {

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

SdlBackend::SdlBackend() {
    installTerminationHandler();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGTERM is ours: it closes the window orderly
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    }
    start_ = SDL_GetTicks64();
}

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::openWindow(const std::string& caption) {
    if (faultActive("window-create")) return false;
    if (!videoUp_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
            return false;
        }
        videoUp_ = true;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    int w = 640, h = 480;
    if (!settings().windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlBackend::closeWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlBackend::onClockRead() {
    // Busy waits read the clock without pumping; keep the window alive every few milliseconds.
    const std::uint64_t now = SDL_GetTicks64();
    if (now - lastPump_ >= 4) pumpEvents();
}

void SdlBackend::pumpEvents() {
    lastPump_ = SDL_GetTicks64();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    pumpCommonEvents();
    renderUi();
}

void SdlBackend::handle(const SDL_Event& e) {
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
        if (e.type == SDL_RENDER_DEVICE_RESET && texture_) SDL_DestroyTexture(texture_);
        if (e.type == SDL_RENDER_DEVICE_RESET) texture_ = nullptr;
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
    case SDL_MOUSEMOTION:
        queueInput(WM_MOUSEMOVE, 0, (e.motion.x & 0xFFFF) | ((e.motion.y & 0xFFFF) << 16));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const LParam pos = (e.button.x & 0xFFFF) | ((e.button.y & 0xFFFF) << 16);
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

void SdlBackend::fitLogicalSize(int width, int height) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Whole multiples where the screen allows, letter-boxed; smaller screens scale down smoothly.
    SDL_RenderSetIntegerScale(renderer_, (ow >= width && oh >= height) ? SDL_TRUE : SDL_FALSE);
    SDL_RenderSetLogicalSize(renderer_, width, height);
}

void SdlBackend::present(const std::uint16_t* pixels, int width, int height) {
    ++frames_;
    if (!renderer_ || !pixels) return;
    if (intoTexture(pixels, width, height)) drawTexture();
}

void SdlBackend::paintWindow(const std::uint16_t* pixels, int width, int height) {
    if (!renderer_ || !pixels || !intoTexture(pixels, width, height)) return;
    if (uiMode_) {
        lastUiFrame_ = 0;  // the menu draws the picture under itself at its next round
        renderUi();
        return;
    }
    drawTexture();
}

void SdlBackend::drawTexture() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::intoTexture(const std::uint16_t* pixels, int width, int height) {
    if (!texture_ || textureW_ != width || textureH_ != height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureW_ = width;
        textureH_ = height;
        if (!uiMode_) fitLogicalSize(width, height);
    }
    if (!texture_) return false;
    SDL_UpdateTexture(texture_, nullptr, pixels, width * 2);
    return true;
}

void SdlBackend::raiseWindow() {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

void SdlBackend::shutdown() {
    shutdownUi();
    closeWindow();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
    SDL_Quit();
}

}  // namespace host::detail
