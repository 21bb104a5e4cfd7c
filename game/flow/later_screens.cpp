#include "flow/later_screens.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/window_proc.h"

// Until these screens are built, each shows its name for its time, so the attract cycle turns and a
// started mode comes back to it. An attract screen returns early, like the real ones, when a poll
// reports fire, Game Start or Network, and leaves the command for the flow.
namespace {
void showNamedScreen(const char* name, int frames, bool attract) {
    std::uint32_t deadline = frameDeadline(FRAME_TICKS);
    for (int f = 0; f < frames; ++f) {
        clearScreenGrey();
        drawText8Centred(160, 112, name);
        drawCreditLabel();
        flipScreen();
        bool leave = false;
        waitForDeadline(deadline, [&] {
            if (leave) return;
            if (pollInput(1) && attract && (commandCode == 1 || commandCode == 6 || commandCode == 8)) leave = true;
        });
        if (leave) return;
        deadline = frameDeadline(FRAME_TICKS);
    }
}
}  // namespace

void runTitleScreen() {
    menuNetwork = 1;
    updateFileMenuItems();
    showNamedScreen("TITLE", 100, true);
}

void playOpeningScene() { showNamedScreen("OPENING", 60, true); }
void runPuzzleDemo() { showNamedScreen("PUZZLE DEMONSTRATION", 60, true); }
void runHowToPlayDemo() { showNamedScreen("HOW TO PLAY", 60, true); }
void runVsCpuDemo() { showNamedScreen("VS CPU DEMONSTRATION", 60, true); }
