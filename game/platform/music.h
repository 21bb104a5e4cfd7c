// CD music through the "cdaudio" device.
#pragma once

// Plays piece `index` (0..20) of the track table, looping when `loop` is set.
void playMusic(int index, int loop);
// Channel 0 stops the CD; other channels do nothing.
void stopMusic(int channel);
void stopCd();
// 0: whether the CD still plays the current piece; non-zero: whether the last effect still plays.
bool isMusicPlaying(int which);
