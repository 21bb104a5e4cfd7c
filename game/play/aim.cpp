#include "play/aim.h"

// Until the mouse aim is built, no player aims with the mouse.
void updateMouseAim(std::int16_t) {}
