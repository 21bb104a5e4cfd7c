// CD music through the "cdaudio" device.
#pragma once

void stopCd();
void playMusic(int index, int loop);
void stopMusic();
