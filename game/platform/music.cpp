#include "platform/music.h"

std::int32_t musicPlaying = 0;
std::int16_t musicIndex = 0;
std::int32_t musicLoop = 0;
std::uint32_t cdDevice = 0;

// Until the CD is built: nothing plays.
void playMusic(int, int) {}
void stopMusic(int) {}
void stopCd() { musicPlaying = 0; }
int playCdTrack(int index, int loop) {
    musicPlaying = 1;
    musicLoop = loop;
    musicIndex = static_cast<std::int16_t>(index);
    return 0;
}
bool isMusicPlaying(int) { return false; }
