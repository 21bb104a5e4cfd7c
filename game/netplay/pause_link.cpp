#include "netplay/pause_link.h"

#include "netplay/transport.h"
#include "platform/game_state.h"
#include "platform/input.h"

// Until the pause loop is built, a mirrored pause only waits for the peer's "exitpse". The pause's
// own definition replaces this one.
__attribute__((weak)) int PauseLoop(int) {
    while (paused) {
        handleNetMessages();
        pumpMessage();
    }
    return 0;
}
