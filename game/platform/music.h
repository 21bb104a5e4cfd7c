// CD music through the "cdaudio" device.
#pragma once
#include <cstdint>

// Set by every playCdTrack (also with music off) and cleared by stopCd.
extern std::int32_t musicPlaying;
// The index and loop flag of the last playCdTrack.
extern std::int16_t musicIndex;
extern std::int32_t musicLoop;
// The open "cdaudio" device, 0 when none is open.
extern std::uint32_t cdDevice;

// Plays piece `index` (0..20) of the track table, looping when `loop` is set.
void playMusic(int index, int loop);
// Channel 0 stops the CD; other channels do nothing.
void stopMusic(int channel);
void stopCd();
// Remembers the piece and plays it (only remembers it while music is off); 1 when it started.
int playCdTrack(int index, int loop);
// 0: whether the CD still plays the current piece; non-zero: whether the last effect still plays.
bool isMusicPlaying(int which);
