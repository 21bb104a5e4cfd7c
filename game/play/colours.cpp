#include "play/colours.h"

#include "play/player.h"

// Until the colour rules are built: the launcher keeps the last colour and nothing counts as present.
std::int16_t chooseNextColour() {
    PlayerRecord& p = player();
    ++p.shotsFired;
    return p.lastChosenColour;
}

int countPresentColours(int) { return 0; }
