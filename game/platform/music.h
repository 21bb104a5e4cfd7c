// CD music through the "cdaudio" device.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/mci.h"
#include "host/window.h"

inline constexpr int MUSIC_PIECES = 21;
// The CD track of each music index.
extern const std::int16_t cdTrackTable[MUSIC_PIECES];

extern std::int32_t musicPlaying;  // set by every playCdTrack, cleared by stopCd
extern std::int16_t musicIndex;    // the index and loop flag of the last playCdTrack
extern std::int32_t musicLoop;
extern host::MciDeviceId cdDevice;  // the open "cdaudio" device, 0 when none

// Plays piece `index` (0..20) of the track table, looping when `loop` is set.
void playMusic(int index, int loop);
// Channel 0 stops the CD; other channels do nothing.
void stopMusic(int channel);
void stopCd();
// Remembers the piece, opens the device and plays its track; 1 when the track started.
int playCdTrack(int index, int loop);
// 0: whether the CD still plays the current piece; non-zero: whether the last effect still plays.
bool isMusicPlaying(int which);
// The track, and the minutes and seconds as (minutes * 60 + seconds) * 600, of the open device.
int getCdTrack();
int getCdPosition();
int waitCdPosition(int position);
int waitCdTrackChange(int track);
// Whether "open cdaudio" succeeds.
int probeCdAudio();
void fillBytes(void* buffer, int value, std::size_t count);
// The end of a track (MM_MCINOTIFY for the window procedure): a looping piece plays again while
// CD repeat is on; otherwise the CD stops.
host::LResult onCdNotify(host::WParam wParam, host::LParam lParam);
