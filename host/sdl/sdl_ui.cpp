// Menus, dialogs and message boxes drawn with Dear ImGui over the frozen picture, in the window's
// pixels like the picture itself; the interface is scaled to the picture.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../src/queue.h"
#include "../src/trace.h"
#include "../src/ui_model.h"
#include "sdl_backend.h"

namespace host::detail {
namespace {

// Japanese writing needs a font with its glyphs: the Gothic faces of the Debian packages. The
// proportional face also gives the smaller sizes of a caption too wide for its button.
constexpr const char* kJapaneseFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};
constexpr const char* kSmallFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
constexpr float kJapaneseFontPixels = 11.0f;
constexpr float kLatinFontPixels = 13.0f;  // ImGui's own font
constexpr float kSmallFontPixels[] = {12, 11, 10, 9, 8};

const char* firstFont(const char* const* paths, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::FILE* f = std::fopen(paths[i], "rb")) {
            std::fclose(f);
            return paths[i];
        }
    }
    return nullptr;
}

// The font atlas holds Latin-1 and every other character seen in a dialog, box or menu so far:
// it is built again when a text brings a new one (the Japanese texts of any program), so no text is
// ever drawn as question marks and no program pays for glyphs it never shows.
struct DialogFonts {
    std::set<ImWchar> seen;         // characters beyond Latin-1 seen in the texts
    std::vector<ImWchar> ranges;    // Latin-1 and `seen`, as the atlas wants them
    std::vector<ImWchar> extra;     // `seen` alone
    std::vector<ImFont*> small;     // smaller whole sizes of a real font, largest first
    bool dirty = true;
    bool traced = false, missing = false;
} fonts;

void noteText(const std::string& text) {
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end;) {
        unsigned int cp = 0;
        at += std::max(ImTextCharFromUtf8(&cp, at, end), 1);
        if (cp > 0xFF && cp <= 0xFFFF && fonts.seen.insert(static_cast<ImWchar>(cp)).second) fonts.dirty = true;
    }
}

void noteMenuTexts(const std::vector<MenuNode>& items) {
    for (const auto& n : items) {
        noteText(n.text);
        noteMenuTexts(n.children);
    }
}

// Fills the atlas anew: the dialogs' font (ImGui's own for Latin writing, the Japanese face for
// Japanese), the Japanese face merged in for any other character, and the small sizes.
void buildDialogFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fonts.ranges = {0x20, 0xFF};
    fonts.extra.clear();
    for (ImWchar c : fonts.seen) {
        fonts.ranges.insert(fonts.ranges.end(), {c, c});
        fonts.extra.insert(fonts.extra.end(), {c, c});
    }
    fonts.ranges.push_back(0);
    fonts.extra.push_back(0);
    const char* japanese = firstFont(kJapaneseFonts, std::size(kJapaneseFonts));
    const bool japaneseScript = dialogScript() == DialogScript::Japanese;
    if ((japaneseScript || !fonts.seen.empty()) && !japanese && !fonts.missing) {
        fonts.missing = true;
        std::fprintf(stderr, "No Japanese font found; install fonts-ipafont-gothic\n");
    }
    float pixels = kLatinFontPixels;
    if (japaneseScript && japanese) {
        io.Fonts->AddFontFromFileTTF(japanese, kJapaneseFontPixels, nullptr, fonts.ranges.data());
        pixels = kJapaneseFontPixels;
    } else {
        io.Fonts->AddFontDefault();
        if (japanese && !fonts.seen.empty()) {
            ImFontConfig merge;
            merge.MergeMode = true;
            io.Fonts->AddFontFromFileTTF(japanese, kLatinFontPixels, &merge, fonts.extra.data());
        }
    }
    if (japanese && (japaneseScript || !fonts.seen.empty()) && !fonts.traced) {
        fonts.traced = true;
        trace("dialog-font " + quoted(japanese));
    }
    fonts.small.clear();
    if (const char* small = firstFont(kSmallFonts, std::size(kSmallFonts))) {
        for (float size : kSmallFontPixels) {
            if (size < pixels) fonts.small.push_back(io.Fonts->AddFontFromFileTTF(small, size, nullptr, fonts.ranges.data()));
        }
    }
    fonts.dirty = false;
}

// Builds the atlas again when a text has brought a new character; the renderer makes its texture
// anew at the next frame.
void refreshDialogFonts() {
    if (!fonts.dirty) return;
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    buildDialogFonts();
}

// The dialog that last took ImGui's focus: a dialog is focused once, when it comes to the front,
// so a click inside it keeps the control it pressed and the focus moves only by a click or Tab.
WindowHandle focusedDialog = 0;
// ImGui finds the window under the mouse from the frame before, where a dialog that has just come
// to the front was behind (taking no input) or not yet drawn. Its first frame is drawn with the
// mouse buttons held back, and a press that came with it counts in the next frame, so that a click
// made while the program was busy opening the dialog lands on its control.
bool holdButtons = false;
bool heldButtons[5] = {};

// Dialog units of the game's dialogs in pixels of the 640x480 picture.
constexpr float kDialogUnit = 2.0f;
constexpr float kFrameMs = 16.0f;

// The interface font's scale for a picture shown `height` pixels high: its height over 480, at
// least 1. The font is a bitmap enlarged by nearest neighbour, so a scale that is neither whole nor
// a half (the game's pictures give those) is rounded to a whole one, where it stays crisp: a
// 400-line picture shown twice as high gets 2, not 1.67.
float fontScale(int height) {
    const float scale = height / 480.0f;
    const bool wholeOrHalf = std::round(scale * 2) == scale * 2;
    return std::max(1.0f, wholeOrHalf ? scale : std::round(scale));
}

// "&File" shows as "File"; "&&" stays one '&'.
std::string withoutMnemonic(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Draws a popup's items; a chosen item posts its command, as the platform's menus do.
void drawMenuItems(const std::vector<MenuNode>& items, bool usable) {
    for (const auto& n : items) {
        const std::string label = withoutMnemonic(n.text) + "##" + std::to_string(n.id) + n.text;
        switch (n.kind) {
        case MenuEntryKind::Separator:
            ImGui::Separator();
            break;
        case MenuEntryKind::Popup:
            if (ImGui::BeginMenu(label.c_str(), usable && !n.grayed)) {
                drawMenuItems(n.children, usable);
                ImGui::EndMenu();
            }
            break;
        case MenuEntryKind::Item:
            if (ImGui::MenuItem(label.c_str(), nullptr, n.checked, usable && !n.grayed)) {
                postMessage(mainWindowHandle(), WM_COMMAND, static_cast<WParam>(n.id & 0xFFFF), 0);
            }
            break;
        case MenuEntryKind::EndPopup:
            break;
        }
    }
}

}  // namespace

// A dialog is drawn again only when something can have changed it: an event for the interface (and
// a few frames after, while its widgets settle), a newly presented picture (the front end's video),
// a change of its controls, a new dialog; and twice a second where an edit's cursor blinks.
bool SdlBackend::dialogFrameDue(const DialogState& d) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](const std::string& s, std::uint64_t n) {
        for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
        h = (h ^ n) * 0x100000001b3ull;
    };
    mix(d.caption, static_cast<std::uint64_t>(d.handle) << 32 | static_cast<std::uint32_t>(d.cx << 16 | d.cy));
    for (const auto& c : d.controls) mix(c.text, static_cast<std::uint64_t>(c.id) << 8 | c.checked << 1 | c.enabled);
    for (const auto& [id, items] : d.listItems)
        for (const auto& item : items) mix(item, static_cast<std::uint64_t>(id));
    const std::uint64_t now = SDL_GetTicks64();
    const bool hasEdit = std::any_of(d.controls.begin(), d.controls.end(), [](const ControlState& c) { return c.kind == ControlKind::Edit; });
    const bool due = uiSettle_ > 0 || frames_ != framesAtDialogDraw_ || h != dialogSignature_ ||
                     (hasEdit && now - lastDialogDraw_ >= 500);
    if (!due) return false;
    if (uiSettle_ > 0) --uiSettle_;
    framesAtDialogDraw_ = frames_;
    dialogSignature_ = h;
    lastDialogDraw_ = now;
    return true;
}

bool SdlBackend::uiEvent(const SDL_Event& e) {
    if (!imguiUp_ || !uiActive()) return false;
    const bool keyEvent = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    // The keys go to the program's queue while the dialog in front reads them itself.
    if (keyEvent && !openDialogs_.empty() && openDialogs_.back()->rawKeys) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    uiSettle_ = 3;
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_MOUSEWHEEL;
    const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    // A dialog takes all the mouse and keyboard; the menu bar only what it is using. The bar keeps
    // ImGui's keyboard focus once used, so its keys are its own only while one of its menus is
    // open (and their releases, which come after the menu closed): otherwise Esc, which ends the
    // pause when it is let go, would never reach the game, or would end it while closing a menu.
    if (!openDialogs_.empty()) return mouse || key;
    if (mouse) return io.WantCaptureMouse;
    if (!key) return false;
    const bool menuOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
    if (e.type == SDL_TEXTINPUT) return menuOpen;
    const auto code = static_cast<std::size_t>(e.key.keysym.scancode);
    if (code >= menuHeldKeys_.size()) return menuOpen;
    if (e.type == SDL_KEYDOWN) {
        menuHeldKeys_[code] = menuHeldKeys_[code] || menuOpen;
        return menuHeldKeys_[code];
    }
    const bool held = menuHeldKeys_[code];
    menuHeldKeys_[code] = false;
    return held;
}

void SdlBackend::enterUi() {
    if (!renderer_) return;
    if (!imguiUp_) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NoMouseCursorChange;
        ImGui::StyleColorsClassic();
        // Opaque title bars: an owner behind a dialog must not show through its caption.
        for (ImGuiCol c : {ImGuiCol_TitleBg, ImGuiCol_TitleBgActive, ImGuiCol_TitleBgCollapsed}) {
            ImGui::GetStyle().Colors[c].w = 1.0f;
        }
        buildDialogFonts();
        ImGui_ImplSDL2_InitForSDLRenderer(window_);
        ImGui_ImplSDLRenderer_Init(renderer_);
        imguiUp_ = true;
    }
    uiMode_ = true;
}

void SdlBackend::leaveUi() {
    if (!uiMode_ || uiActive()) return;
    uiMode_ = false;
    if (renderer_ && texture_) {
        showPicture();
        showOnScreen(true);
    }
}

// A picture resource (or, of type "FILE", a BMP file) as a texture of the renderer, made at its
// first use; nullptr when there is no such picture.
const SdlBackend::ImageTexture* SdlBackend::imageTexture(const std::string& name, const char* type) {
    const std::string key = std::string(type) + ":" + name;
    auto it = imageTextures_.find(key);
    if (it == imageTextures_.end()) {
        ImageTexture image;
        SDL_Surface* surface = std::strcmp(type, "FILE") == 0 ? SDL_LoadBMP(name.c_str())
                                                              : loadImageResource(std::atoi(name.c_str()), type);
        if (surface) {
            image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            image.w = static_cast<float>(surface->w);
            image.h = static_cast<float>(surface->h);
            SDL_FreeSurface(surface);
        }
        it = imageTextures_.emplace(key, image).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

void SdlBackend::dropImageTextures() {
    for (auto& [key, image] : imageTextures_) {
        if (image.texture) SDL_DestroyTexture(image.texture);
    }
    imageTextures_.clear();
}

void SdlBackend::shutdownUi() {
    dropImageTextures();
    if (!imguiUp_) return;
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    fonts.small.clear();
    fonts.dirty = true;
    focusedDialog = 0;
    imguiUp_ = false;
    uiMode_ = false;
}

// Starts an ImGui frame with the frozen picture behind it and the menu bar (when attached) on top.
void SdlBackend::drawPictureAndMenu(bool menuUsable) {
    const SDL_Rect pic = pictureRect();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    for (int i = 0; i < 5; ++i) {
        if (holdButtons) {
            heldButtons[i] = io.MouseDown[i];
            io.MouseDown[i] = false;
        } else {
            io.MouseDown[i] = io.MouseDown[i] || heldButtons[i];
            heldButtons[i] = false;
        }
    }
    holdButtons = false;
    io.FontGlobalScale = fontScale(pic.h);
    ImGui::NewFrame();
    if (menu_) {
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(pic.x), static_cast<float>(pic.y)));
        ImGui::SetNextWindowSize(ImVec2(static_cast<float>(pic.w), 0));
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_MenuBar |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing;
        // Behind a dialog the bar is only a picture: a click on it must not take the dialog's focus.
        if (!menuUsable) flags |= ImGuiWindowFlags_NoInputs;
        if (ImGui::Begin("##menubar", nullptr, flags)) {
            if (ImGui::BeginMenuBar()) {
                drawMenuItems(menu_->bar, menuUsable);
                ImGui::EndMenuBar();
            }
        }
        ImGui::End();
    }
    showPicture();
}

void SdlBackend::renderUi() {
    if (!menu_ || !openDialogs_.empty() || !renderer_) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (now - lastUiFrame_ < kFrameMs) return;
    if (menuRedraws_ == 0 && !menuOpen_) return;  // nothing can have changed on it
    if (menuRedraws_ > 0) --menuRedraws_;
    lastUiFrame_ = now;
    enterUi();
    drawPictureAndMenu(true);
    menuOpen_ = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    showOnScreen(false);
}

void SdlBackend::menuChanged(const MenuModel* menu, bool attached) {
    menu_ = attached ? menu : nullptr;
    if (menu_) {
        noteMenuTexts(menu_->bar);
        enterUi();
        refreshDialogFonts();
        lastUiFrame_ = 0;
        menuRedraws_ = kMenuSettleFrames;
    } else {
        menuOpen_ = false;
        menuHeldKeys_.reset();
        leaveUi();
    }
}

void SdlBackend::dialogOpened(const DialogState& dialog) {
    if (dialog.resourceId) trace("dialog " + std::to_string(dialog.resourceId));
    openDialogs_.push_back(&dialog);
    uiSettle_ = 3;
    enterUi();
}

void SdlBackend::dialogClosed(const DialogState& dialog) {
    openDialogs_.erase(std::remove(openDialogs_.begin(), openDialogs_.end(), &dialog), openDialogs_.end());
    uiSettle_ = 3;
    leaveUi();
}

// One dialog's window, centred on the picture. The active one (the top of the stack) is in front
// and takes the input; an owner behind it is drawn as it stood and takes none. Returns the id of the
// control pressed in it, or 0.
int SdlBackend::drawDialogWindow(DialogState& d, bool active) {
    const SDL_Rect pic = pictureRect();
    const float unit = kDialogUnit * pic.h / 480.0f;
    const ImVec2 size(d.cx * unit, d.cy * unit + ImGui::GetFrameHeight());
    ImGui::SetNextWindowPos(ImVec2(pic.x + (pic.w - size.x) / 2, pic.y + (pic.h - size.y) / 2));
    ImGui::SetNextWindowSize(size);
    // The dialog in front is focused once, when it gets there, which brings it before its owners;
    // they never take the focus (focusing one would drop the control held down in the front one).
    const bool arriving = active && d.handle != focusedDialog;
    if (arriving) {
        ImGui::SetNextWindowFocus();
        focusedDialog = d.handle;
    }
    ImGui::SetNextWindowBgAlpha(1.0f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings;
    if (!active) flags |= ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing;
    int pressed = 0;
    const std::string title = (d.caption.empty() ? std::string(" ") : d.caption) + "##dialog" + std::to_string(d.handle);
    if (ImGui::Begin(title.c_str(), nullptr, flags)) {
        const float top = ImGui::GetFrameHeight();
        int defaultId = 0;
        bool hasCancel = false;
        bool firstInput = true;  // no control that takes input drawn yet
        for (auto& c : d.controls) {
            if (c.kind == ControlKind::DefPushButton) defaultId = c.id;
            if (c.id == 2) hasCancel = true;
            const ImVec2 at(c.x * unit, top + c.y * unit);
            const ImVec2 extent(c.cx * unit, c.cy * unit);
            const std::string label = withoutMnemonic(c.text) + "##" + std::to_string(c.id) + "_" +
                                      std::to_string(c.x) + "_" + std::to_string(c.y);
            ImGui::SetCursorPos(at);
            if (!c.enabled) ImGui::BeginDisabled();
            switch (c.kind) {
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                // The dialogs are laid out for a narrow proportional font: a caption wider than its
                // button is drawn in the largest smaller size of a real font that it fits, never a
                // scaled bitmap.
                const float room = extent.x - 2 * ImGui::GetStyle().FramePadding.x;
                ImFont* font = nullptr;
                if (ImGui::CalcTextSize(label.c_str(), nullptr, true).x > room && room > 0) {
                    for (ImFont* small : fonts.small) {
                        font = small;
                        ImGui::PushFont(small);
                        const bool fits = ImGui::CalcTextSize(label.c_str(), nullptr, true).x <= room;
                        ImGui::PopFont();
                        if (fits) break;
                    }
                }
                if (font) ImGui::PushFont(font);
                if (ImGui::Button(label.c_str(), extent)) pressed = c.id;
                if (font) ImGui::PopFont();
                break;
            }
            case ControlKind::RadioButton:
                if (ImGui::RadioButton(label.c_str(), c.checked)) pressed = c.id;
                break;
            case ControlKind::CheckBox: {
                bool v = c.checked;
                if (ImGui::Checkbox(label.c_str(), &v)) pressed = c.id;
                break;
            }
            case ControlKind::GroupBox: {
                const ImVec2 origin = ImGui::GetWindowPos();
                const float half = ImGui::GetTextLineHeight() / 2;
                ImGui::GetWindowDrawList()->AddRect(ImVec2(origin.x + at.x, origin.y + at.y + half),
                                                    ImVec2(origin.x + at.x + extent.x, origin.y + at.y + extent.y),
                                                    ImGui::GetColorU32(ImGuiCol_Border));
                ImGui::SetCursorPos(ImVec2(at.x + 6 * unit, at.y));
                ImGui::TextUnformatted(withoutMnemonic(c.text).c_str());
                break;
            }
            case ControlKind::Text:
                ImGui::PushTextWrapPos(at.x + std::max(extent.x, 8 * unit));
                ImGui::TextUnformatted(c.text.c_str());
                ImGui::PopTextWrapPos();
                break;
            case ControlKind::Edit: {
                // Its id is the control's alone (typing must not make it another widget), and no
                // label is drawn beside it.
                // As the dialog's first control it has the keyboard when the dialog comes up.
                char buffer[256];
                std::snprintf(buffer, sizeof buffer, "%s", c.text.c_str());
                ImGui::SetNextItemWidth(extent.x);
                if (arriving && firstInput && c.enabled) ImGui::SetKeyboardFocusHere();
                if (ImGui::InputText(("##edit" + std::to_string(c.id)).c_str(), buffer, sizeof buffer)) c.text = buffer;
                break;
            }
            case ControlKind::Bitmap: {
                // A BMP file ("#file:<path>") stretched over the control, or the bitmap resource
                // it names, as large as the control lets it be.
                const ImVec2 origin = ImGui::GetWindowPos();
                const ImVec2 from(origin.x + at.x, origin.y + at.y);
                static const std::string kFile = "#file:";
                if (c.text.rfind(kFile, 0) == 0) {
                    if (const ImageTexture* image = imageTexture(c.text.substr(kFile.size()), "FILE")) {
                        // Smoothed when made smaller; enlarged by whole pixels.
                        const bool smaller = extent.x < image->w || extent.y < image->h;
                        SDL_SetTextureScaleMode(image->texture, smaller ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                        ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(image->texture), from,
                                                             ImVec2(from.x + extent.x, from.y + extent.y));
                    }
                } else if (const ImageTexture* image = imageTexture(c.text, "BITMAP")) {
                    const float fit = std::min(extent.x / image->w, extent.y / image->h);
                    ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(image->texture), from,
                                                         ImVec2(from.x + image->w * fit, from.y + image->h * fit));
                }
                break;
            }
            case ControlKind::Icon:
                // At its own size on a 640x480 picture, scaled with the dialog.
                if (const ImageTexture* image = imageTexture(c.text, "ICON")) {
                    const ImVec2 origin = ImGui::GetWindowPos();
                    const ImVec2 from(origin.x + at.x, origin.y + at.y);
                    const float scale = unit / kDialogUnit;
                    ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(image->texture), from,
                                                         ImVec2(from.x + image->w * scale, from.y + image->h * scale));
                }
                break;
            case ControlKind::ListBox:
                // A click on an entry selects it and tells the dialog procedure.
                if (ImGui::BeginListBox(("##list" + std::to_string(c.id)).c_str(), extent)) {
                    const auto& items = d.listItems[c.id];
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        const std::string item = items[i] + "##" + std::to_string(i);
                        if (ImGui::Selectable(item.c_str(), items[i] == c.text)) {
                            c.text = items[i];
                            pressed = c.id;
                        }
                    }
                    ImGui::EndListBox();
                }
                break;
            }
            if (!c.enabled) ImGui::EndDisabled();
            if (c.kind != ControlKind::Text && c.kind != ControlKind::GroupBox && c.kind != ControlKind::Bitmap &&
                c.kind != ControlKind::Icon)
                firstInput = false;
        }
        // Enter presses the default button (or OK); Escape is Cancel, or closes a box that has none.
        if (active && !pressed && !d.rawKeys && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
            pressed = defaultId ? defaultId : 1;
        }
        if (active && !pressed && !d.rawKeys && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
            pressed = hasCancel || d.resourceId ? 2 : (defaultId ? defaultId : 1);
        }
    }
    ImGui::End();
    return active ? pressed : 0;
}

// Draws every open dialog and box over the frozen picture, owners behind; only the top one (`d`, the
// one whose modal loop runs) answers.
int SdlBackend::dialogFrame(DialogState& d) {
    if (!renderer_ || !imguiUp_) return -1;
    if (!dialogFrameDue(d)) {
        idle();
        return 0;
    }
    for (const DialogState* open : openDialogs_) {
        noteText(open->caption);
        for (const auto& c : open->controls) noteText(c.text);
    }
    refreshDialogFonts();
    holdButtons = d.handle != focusedDialog;
    drawPictureAndMenu(false);
    for (const DialogState* open : openDialogs_) {
        if (open == &d) continue;
        DialogState owner = *open;  // drawn as it stands; nothing in it can change
        drawDialogWindow(owner, false);
    }
    const int pressed = drawDialogWindow(d, true);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    showOnScreen(false);
    return pressed;
}

}  // namespace host::detail
