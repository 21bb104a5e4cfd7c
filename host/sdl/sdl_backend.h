// SDL backend: a real window (desktop full screen, or a window with ZINDLE_WINDOWED=1) and its events.
#pragma once
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../src/backend.h"

namespace host::detail {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    std::uint64_t millis() override { return SDL_GetTicks64() - start_; }
    std::uint64_t peekMillis() override { return SDL_GetTicks64() - start_; }
    void sleepUntil(std::uint64_t ms) override { waitForEvent(ms); }
    void onClockRead() override;

    bool openWindow(const WindowClass& windowClass, const std::string& caption) override;
    void closeWindow() override;
    void pumpEvents() override;
    void idle() override;
    void wake() override;
    void setCursorVisible(bool visible) override;
    BoxAnswer messageBox(const std::string& caption, const std::string& text, BoxButtons buttons) override;
    int screenWidth() override;
    int screenHeight() override;

    void present(const std::uint16_t* pixels, int width, int height) override;
    std::int64_t presentedFrames() const override { return frames_; }
    void paintWindow(const std::uint16_t* pixels, int width, int height) override;
    bool takeSurfaceLoss() override {
        const bool lost = surfacesLost_;
        surfacesLost_ = false;
        return lost;
    }

    AudioBackend& audio() override;

    int joystickCount() override;
    bool readJoystick(int index, std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) override;
    bool windowActive() override;
    void raiseWindow() override;

    void menuChanged(const MenuModel* menu, bool attached) override;
    void dialogOpened(const DialogState& dialog) override;
    void dialogClosed(const DialogState& dialog) override;
    int dialogFrame(DialogState& dialog) override;
    bool drawsBoxes() override { return renderer_ != nullptr; }

    void shutdown() override;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void handle(const SDL_Event& e);
    // Sleeps until `untilMs` of our clock or the next event, which it handles.
    void waitForEvent(std::uint64_t untilMs);
    // Counts one poll of a loop; once the loop is seen waiting, sleeps until the tick changes or an
    // event comes (true then).
    bool sleepIfWaiting();
    SDL_Rect pictureRect() const;  // where the picture is shown in the window's pixels
    SDL_Point windowToPicture(int x, int y) const;
    void showPicture();  // clears the window and draws the last frame into pictureRect
    // Puts a picture into the texture (made anew for a new size); false when there is none.
    // Puts a frame into the texture; *changed tells whether it differs from what the texture held.
    bool intoTexture(const std::uint16_t* pixels, int width, int height, bool* changed = nullptr);
    // Every present goes through here; `frame` tells that the texture's picture alone is on show.
    void showOnScreen(bool frame);
    // Menus and dialogs (sdl_ui.cpp): Dear ImGui over the frozen picture.
    bool uiEvent(const SDL_Event& e);  // true when the event belongs to the menu or dialog
    void renderUi();                   // the menu bar over the frozen picture, while one is attached
    void shutdownUi();
    bool uiActive() const { return menu_ != nullptr || !openDialogs_.empty(); }
    void enterUi();
    void leaveUi();
    void drawPictureAndMenu(bool menuUsable);
    bool dialogFrameDue(const DialogState& d);
    int drawDialogWindow(DialogState& d, bool active);
    struct ImageTexture {
        SDL_Texture* texture = nullptr;
        float w = 0, h = 0;
    };
    const ImageTexture* imageTexture(const std::string& name, const char* type);
    void dropImageTextures();

    std::uint64_t start_ = 0;
    std::uint64_t lastPump_ = 0;
    // Empty peeks and clock reads within one tick with no frame shown: a loop that is waiting.
    std::uint64_t pollTick_ = ~0ull;
    std::int64_t pollFrames_ = -1;
    int polls_ = 0;
    Uint32 wakeEvent_ = 0;  // the event type wake() pushes
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    std::vector<std::uint16_t> inTexture_;  // what the texture holds, to upload only what changed
    bool frameOnShow_ = false;  // the window shows the texture's picture and nothing else
    bool shownOnce_ = false;  // a picture has been presented
    int cursorAsked_ = -1;    // the pointer's visibility asked before that, made with it
    std::int64_t frames_ = 0;
    bool surfacesLost_ = false;  // the renderer reset its targets: the video surfaces are gone
    bool joysticksUp_ = false;
    bool imguiUp_ = false;
    bool uiMode_ = false;
    const MenuModel* menu_ = nullptr;
    std::vector<const DialogState*> openDialogs_;  // the open dialogs and boxes, the one in front last
    std::bitset<SDL_NUM_SCANCODES> menuHeldKeys_;  // pressed while a menu was open: their release is the menu's too
    std::uint64_t lastUiFrame_ = 0;
    // Menu frames still to draw: the menu bar is drawn again only after something that can change
    // it (an event, a change of the menu, the picture repainted) and while one of its menus is open.
    static constexpr int kMenuSettleFrames = 3;
    int menuRedraws_ = 0;
    bool menuOpen_ = false;
    std::uint64_t lastDisplayRead_ = ~0ull;  // when the display's events were last read
    int uiSettle_ = 0;  // dialog frames still to draw after an interface event
    std::int64_t framesAtDialogDraw_ = -1;
    std::uint64_t dialogSignature_ = 0, lastDialogDraw_ = 0;
    std::vector<SDL_Joystick*> joysticks_;
    std::map<std::string, ImageTexture> imageTextures_;  // icon and bitmap resources by "TYPE:name"
};

// An ICON or BITMAP resource of the program as a surface (the caller frees it), or nullptr.
SDL_Surface* loadImageResource(int id, const char* type);

}  // namespace host::detail
