#include "platform/music.h"

void stopCd() {}
void playMusic(int, int) {}
void stopMusic() {}
