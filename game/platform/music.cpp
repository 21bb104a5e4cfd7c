#include "platform/music.h"

// Until the CD is built: nothing plays.
void playMusic(int, int) {}
void stopMusic(int) {}
void stopCd() {}
bool isMusicPlaying(int) { return false; }
