// SDL backend: a real window (desktop full screen, or a window with ZINDLE_WINDOWED=1) and its events.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "../src/backend.h"

namespace host::detail {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    std::uint64_t millis() override { return SDL_GetTicks64() - start_; }
    std::uint64_t peekMillis() override { return SDL_GetTicks64() - start_; }
    void onClockRead() override;

    bool openWindow(const std::string& caption) override;
    void closeWindow() override;
    void pumpEvents() override;
    void idle() override { SDL_Delay(1); }
    void setCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    BoxAnswer messageBox(const std::string& caption, const std::string& text, BoxButtons buttons) override;
    int screenWidth() override;
    int screenHeight() override;

    void present(const std::uint16_t* pixels, int width, int height) override;
    std::int64_t presentedFrames() const override { return frames_; }
    bool takeSurfaceLoss() override {
        const bool lost = surfacesLost_;
        surfacesLost_ = false;
        return lost;
    }

    void shutdown() override;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void handle(const SDL_Event& e);
    void fitLogicalSize(int width, int height);

    std::uint64_t start_ = 0;
    std::uint64_t lastPump_ = 0;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    std::int64_t frames_ = 0;
    bool surfacesLost_ = false;  // the renderer reset its targets: the video surfaces are gone
};

}  // namespace host::detail
