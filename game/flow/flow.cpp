#include "flow/flow.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/edition.h"
#include "platform/input.h"

// Until the screens are built: a grey screen, paced like every loop, that ends with the window.
void runGameFlow() {
    for (;;) {
        const std::uint32_t deadline = frameDeadline(FRAME_TICKS);
        clearScreenGrey();
        flipScreen();
        waitForDeadline(deadline, [] { pollInput(1); });
    }
}
