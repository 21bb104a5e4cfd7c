// winhelp: the help viewer the front end's View Info starts as "winhelp <file>". It shows the help
// file in a window of its own, with its title and headings, scrolled by the wheel or the keys
// (arrows, Page Up/Down, Home/End), and closes with Esc or the window's close box. With
// ZINDLE_HOST=headless it opens no window: it writes what it would show to ZINDLE_TRACE and ends.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help_document.h"

namespace {

constexpr const char* kBodyFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kHeadingFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The fallback stands in only for an unset variable; one set to an empty string comes back empty.
std::string envOr(const char* name, const char* fallback = "") {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// On failure the output string keeps its old content. Binary mode passes carriage returns through,
// and parseHelpText strips them from the line ends.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Escapes quotes and backslashes so that a quote inside the text cannot be taken for the end of
// the field: a"b is written as "a\"b".
std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// Headless: one trace line for the title, each heading and the count of blocks shown.
int showHeadless(const std::vector<HelpBlock>& blocks, const std::string& problem) {
    std::FILE* trace = nullptr;
    const std::string path = envOr("ZINDLE_TRACE");
    // Append mode keeps what the trace file already holds. Without a path, or when the file cannot
    // be opened, the pointer stays null, nothing is written and the exit code is still returned.
    if (!path.empty()) trace = std::fopen(path.c_str(), "a");
    auto line = [&](const std::string& text) {
        if (trace) std::fprintf(trace, "0 %s\n", text.c_str());
    };
    if (!problem.empty()) {
        line("box " + quoted("Help") + " " + quoted(problem));
    } else {
        line("help " + quoted(helpTitle(blocks)));
        for (const auto& b : blocks) {
            if (b.kind == HelpBlock::Kind::Heading) line("help-heading " + quoted(b.text));
        }
        line("help-blocks " + std::to_string(blocks.size()));
    }
    const int code = problem.empty() ? 0 : 1;
    line("exit " + std::to_string(code));
    if (trace) std::fclose(trace);
    return code;
}

// The fonts belong to ImGui's atlas and go away with its context, so nothing here frees them.
struct Fonts {
    ImFont* body = nullptr;
    ImFont* title = nullptr;
    ImFont* heading = nullptr;
};

Fonts loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    Fonts f;
    // ImGui asserts when a font file cannot be opened, so the body font is tried with plain file
    // calls first. If it is missing, the built-in font is used for everything.
    std::FILE* probe = std::fopen(kBodyFont, "rb");
    const bool haveDejaVu = probe != nullptr;
    if (probe) std::fclose(probe);
    if (haveDejaVu) {
        f.body = io.Fonts->AddFontFromFileTTF(kBodyFont, 17.0f);
        f.title = io.Fonts->AddFontFromFileTTF(kHeadingFont, 28.0f);
        f.heading = io.Fonts->AddFontFromFileTTF(kHeadingFont, 21.0f);
    }
    // The body font is settled first because the title and heading fall back to it.
    if (!f.body) f.body = io.Fonts->AddFontDefault();
    if (!f.title) f.title = f.body;
    if (!f.heading) f.heading = f.body;
    return f;
}

// Draws into the current ImGui window, so it must be called between the child's begin and end.
// Each case pops the font and colour it pushed, which keeps ImGui's stacks balanced for the next
// block.
void drawDocument(const std::vector<HelpBlock>& blocks, const Fonts& fonts) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const HelpBlock& b = blocks[i];
        switch (b.kind) {
        case HelpBlock::Kind::Title:
            ImGui::PushFont(fonts.title);
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(40, 70, 150, 255));
            // The text goes in as an argument, not as the format, so a percent sign in the help
            // file is shown as it is.
            ImGui::TextWrapped("%s", b.text.c_str());
            ImGui::PopStyleColor();
            ImGui::PopFont();
            ImGui::Separator();
            break;
        case HelpBlock::Kind::Heading:
            ImGui::Spacing();
            ImGui::PushFont(fonts.heading);
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(40, 70, 150, 255));
            ImGui::TextWrapped("%s", b.text.c_str());
            ImGui::PopStyleColor();
            ImGui::PopFont();
            break;
        case HelpBlock::Kind::Paragraph:
            ImGui::TextWrapped("%s", b.text.c_str());
            break;
        case HelpBlock::Kind::Point:
            // Bullet leaves the cursor on the same line, so the text follows its marker.
            ImGui::Bullet();
            ImGui::TextWrapped("%s", b.text.c_str());
            break;
        }
        ImGui::Spacing();
    }
}

int showWindow(const std::vector<HelpBlock>& blocks, const std::string& problem) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "winhelp: %s\n", SDL_GetError());
        return 1;
    }
    // SDL falls back to a driver that shows nothing when no display can be reached: say so and end,
    // as the other programs do, instead of running where nobody can see or close the window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                      std::strcmp(driver, "evdev") == 0);
    if (invisible && !(asked && *asked)) {
        std::fprintf(stderr,
                     "cannot open the display: set DISPLAY to the X display to show the window on, "
                     "or ZINDLE_HOST=headless to run without one\n");
        SDL_Quit();
        return 1;
    }
    if (!problem.empty()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Help", problem.c_str(), nullptr);
        std::fprintf(stderr, "winhelp: %s\n", problem.c_str());
        SDL_Quit();
        return 1;
    }
    const std::string title = helpTitle(blocks).empty() ? "Help" : helpTitle(blocks) + " Help";
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 600, 480,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "winhelp: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui::GetStyle().ScrollbarSize = 16.0f;
    const Fonts fonts = loadFonts();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);

    float scrollBy = 0;
    int scrollTo = 0;  // -1 the top, 1 the end
    for (bool open = true; open;) {
        // Nothing moves on its own: wait for the next event, and draw a few frames after each so
        // the interface settles.
        SDL_Event e;
        int frames = 3;
        if (SDL_WaitEventTimeout(&e, 500)) {
            do {
                ImGui_ImplSDL2_ProcessEvent(&e);
                if (e.type == SDL_QUIT) open = false;
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.type == SDL_KEYDOWN) {
                    int w = 0, h = 0;
                    SDL_GetWindowSize(window, &w, &h);
                    switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE: open = false; break;
                    case SDLK_UP: scrollBy -= 40; break;
                    case SDLK_DOWN: scrollBy += 40; break;
                    case SDLK_PAGEUP: scrollBy -= static_cast<float>(h) * 0.9f; break;
                    case SDLK_PAGEDOWN:
                    case SDLK_SPACE: scrollBy += static_cast<float>(h) * 0.9f; break;
                    case SDLK_HOME: scrollTo = -1; break;
                    case SDLK_END: scrollTo = 1; break;
                    default: break;
                    }
                }
            } while (SDL_PollEvent(&e));
        }
        for (; frames > 0 && open; --frames) {
            ImGui_ImplSDLRenderer_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(io.DisplaySize);
            ImGui::Begin("##help", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoBringToFrontOnFocus);
            ImGui::PushFont(fonts.body);
            ImGui::BeginChild("##text", ImVec2(0, 0), false, ImGuiWindowFlags_AlwaysVerticalScrollbar);
            ImGui::PushTextWrapPos(0.0f);
            drawDocument(blocks, fonts);
            ImGui::PopTextWrapPos();
            if (scrollBy != 0) ImGui::SetScrollY(ImGui::GetScrollY() + scrollBy);
            if (scrollTo < 0) ImGui::SetScrollY(0);
            if (scrollTo > 0) ImGui::SetScrollY(ImGui::GetScrollMaxY());
            scrollBy = 0;
            scrollTo = 0;
            ImGui::EndChild();
            ImGui::PopFont();
            ImGui::End();
            ImGui::Render();
            SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
            SDL_RenderClear(renderer);
            ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
            SDL_RenderPresent(renderer);
        }
    }
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

// An empty problem string means the file was read, and both ways of showing rely on that. An empty
// file is no problem: it simply gives no blocks.
int main(int argc, char** argv) {
    std::string problem;
    std::vector<HelpBlock> blocks;
    if (argc < 2) {
        problem = "No help file was named.";
    } else {
        std::string text;
        if (readFile(argv[1], text)) blocks = parseHelpText(text);
        else problem = std::string("Cannot open the help file ") + argv[1] + ".";
    }
    // Decided before any SDL call, so a headless run needs no display.
    if (envOr("ZINDLE_HOST") == "headless") return showHeadless(blocks, problem);
    return showWindow(blocks, problem);
}
