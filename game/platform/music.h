// CD music through the "cdaudio" device.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/mci.h"
#include "host/window.h"

inline constexpr int MUSIC_PIECES = 21;
// The fixed music indices the screens play; the others (0, 1, 3, 7, 8, 13 to 18) are the stage
// maps' own.
namespace MusicIndex {
enum : std::int16_t {
    VsMatch = 2,      // two-player and network VS, looped
    Title = 4,        // once
    Select = 5,       // route map, select screens, the VS CPU opponent's entrance; looped
    CutScene = 6,     // looped
    AllClear = 9,     // once
    NameEntry = 10,   // looped
    Continue = 11,    // the continue offer, looped
    Ending = 12,      // once
    NetWaiting = 19,  // network VS before the first round, looped
    GameOver = 20,    // once
};
}  // namespace MusicIndex

// The channels of stopMusic: only the CD is one; the shooters pass Shooter minus the current player,
// which stops nothing.
namespace MusicChannel {
enum : std::int16_t {
    Cd = 0,
    Shooter = 7,
};
}  // namespace MusicChannel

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
