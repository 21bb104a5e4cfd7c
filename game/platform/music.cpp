/*
 * Plays one CD track at a time through MCI. The piece asked for is remembered apart from the open
 * device, so it can be resumed after a stop, as the pause does. Starting a piece opens the device,
 * measures the track and plays it with a notification to the main window; that notification then
 * either starts the piece again or stops the CD. Code that waits on the CD has to keep pumping
 * messages, because the notification arrives as one.
 */
#include "platform/music.h"

#include <cstring>
#include <string>

#include "platform/game_state.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/startup.h"

// Some pieces share a track: indices 10 and 13 both give track 13, so a track number alone does
// not tell which piece plays.
const std::int16_t cdTrackTable[MUSIC_PIECES] = {2,  3,  4,  5,  11, 9,  10, 6,  7,  12, 13,
                                                 14, 15, 13, 14, 15, 16, 17, 18, 8,  21};

std::int32_t musicPlaying = 0;
std::int16_t musicIndex = 0;
std::int32_t musicLoop = 0;
host::MciDeviceId cdDevice = 0;

namespace {

using host::MciError;
using host::MciFlags;

void cdErrorBox(MciError error, const char* caption) {
    std::string text;
    host::mciGetErrorString(error, text);
    if (text.size() > 255) text.resize(255);
    host::messageBox(mainWindow, text, caption, host::BoxButtons::Ok);
}

// Zeroing `cdDevice` marks the device as gone for the other functions; `musicPlaying` is left as
// it was.
void closeDevice() {
    host::mciClose(cdDevice, MciFlags::None);
    cdDevice = 0;
}

// A failed step: its box, then the device is given up.
int failStep(MciError error, const char* caption) {
    cdErrorBox(error, caption);
    closeDevice();
    return 0;
}

// The position of the open device in TMSF form, or 0 (the device closed) when it cannot be read.
std::uint32_t readPosition() {
    if (!cdDevice) return 0;
    // The format is set before each read, because the callers' byte masks hold only for TMSF:
    // track in the low byte, then minutes, seconds and frames.
    if (MciError e = host::mciSetTimeFormat(cdDevice, MciFlags::MCI_SET_TIME_FORMAT, host::MciTimeFormat::MCI_FORMAT_TMSF);
        e != MciError::None) {
        return static_cast<std::uint32_t>(failStep(e, "Time set Error"));
    }
    host::MciStatusParms status;
    status.item = host::MciStatusItem::MCI_STATUS_POSITION;
    if (MciError e = host::mciStatus(cdDevice, MciFlags::MCI_STATUS_ITEM, status); e != MciError::None) {
        return static_cast<std::uint32_t>(failStep(e, "CD Get Time Error"));
    }
    return status.returnValue;
}

}  // namespace

void playMusic(int index, int loop) {
    stopCd();
    playCdTrack(index, loop);
}

void stopMusic(int channel) {
    if (channel == MusicChannel::Cd) stopCd();
}

void stopCd() {
    // `musicIndex` and `musicLoop` are kept, so a caller can start the same piece again later.
    musicPlaying = 0;
    if (musicOn && cdDevice) {
        host::mciStop(cdDevice, MciFlags::MCI_WAIT);
        host::mciClose(cdDevice, MciFlags::MCI_WAIT);
    }
    cdDevice = 0;
}

int playCdTrack(int index, int loop) {
    // Recorded before the `musicOn` test, so `musicPlaying` can be 1 with no device open;
    // isMusicPlaying therefore tests all three.
    musicPlaying = 1;
    musicLoop = loop;
    musicIndex = static_cast<std::int16_t>(index);
    if (!musicOn) return 0;
    // An index off the table is remembered, but there is no track to play for it.
    if (index < 0 || index >= MUSIC_PIECES) return 0;
    const std::uint32_t track = static_cast<std::uint32_t>(cdTrackTable[index]);
    // A direct call, without the stopCd of playMusic, may still find the last piece's device open.
    if (cdDevice) {
        host::mciStop(cdDevice, MciFlags::MCI_WAIT);
        host::mciClose(cdDevice, MciFlags::MCI_WAIT);
        cdDevice = 0;
    }
    // A notification of the old device dispatched by these calls finds `cdDevice` 0 and is ignored
    // by onCdNotify.
    pumpMessage();
    pumpMessage();

    host::MciOpenParms open;
    open.deviceType = "cdaudio";
    if (MciError e = host::mciOpen(MciFlags::MCI_OPEN_TYPE, open); e != MciError::None) {
        cdErrorBox(e, "CD Open Error");
        return 0;
    }
    cdDevice = open.deviceId;

    if (MciError e = host::mciSetTimeFormat(cdDevice, MciFlags::MCI_SET_TIME_FORMAT, host::MciTimeFormat::MCI_FORMAT_TMSF);
        e != MciError::None) {
        return failStep(e, "Time set Error");
    }

    host::MciStatusParms length;
    length.item = host::MciStatusItem::MCI_STATUS_LENGTH;
    length.track = track;
    if (MciError e = host::mciStatus(cdDevice, MciFlags::MCI_STATUS_ITEM | MciFlags::MCI_TRACK, length);
        e != MciError::None) {
        return failStep(e, "Time length get Error");
    }
    // A track's length comes as MSF, one byte lower than in a TMSF position: 0x002D03 is 3
    // minutes, 45 seconds, 0 frames.
    const std::uint32_t minutes = length.returnValue & 0xFF;
    const std::uint32_t seconds = (length.returnValue >> 8) & 0xFF;
    const std::uint32_t frames = (length.returnValue >> 16) & 0xFF;

    host::MciPlayParms play;
    fillBytes(&play, 0, sizeof play);
    play.callback = mainWindow;
    // Times are counted within the track, so its length is also its end: track 4 of 3:45 plays
    // from 4:00:00:00 to 4:03:45:00.
    play.from = host::makeTmsf(track, 0, 0, 0);
    play.to = host::makeTmsf(track, minutes, seconds, frames);
    if (MciError e = host::mciPlay(cdDevice, MciFlags::MCI_NOTIFY | MciFlags::MCI_FROM | MciFlags::MCI_TO, play);
        e != MciError::None) {
        return failStep(e, "CD Play Error");
    }
    pumpMessage();
    return 1;
}

bool isMusicPlaying(int which) {
    if (which != 0) return isSoundPlaying(lastSound);
    if (!musicPlaying || !cdDevice || !musicOn) return false;
    if (musicIndex < 0 || musicIndex >= MUSIC_PIECES) return false;
    // A failed read gives track 0, which is not in the table, so the answer is false; the read has
    // then also closed the device.
    return getCdTrack() == cdTrackTable[musicIndex];
}

int getCdTrack() { return static_cast<int>(readPosition() & 0xFF); }

// Counts 600 units a second within the current track and drops the frames: 1 minute 30 seconds
// gives 90 * 600 = 54000.
int getCdPosition() {
    const std::uint32_t p = readPosition();
    const int minutes = static_cast<int>((p >> 8) & 0xFF);
    const int seconds = static_cast<int>((p >> 16) & 0xFF);
    return (minutes * 60 + seconds) * 600;
}

int waitCdPosition(int position) {
    // A device that fails reads as position 0 for ever, so the wait ends with it.
    do {
        pumpMessage();
        pumpMessage();
        pumpMessage();
    } while (getCdPosition() < position && cdDevice);
    return 1;
}

// Ends on another track, or when a pumped notification makes stopCd clear `musicPlaying`. Without
// a device the track reads as 0.
int waitCdTrackChange(int track) {
    int last = 0;
    do {
        pumpMessage();
        pumpMessage();
        last = getCdTrack();
    } while (last == track && musicPlaying);
    return last;
}

int probeCdAudio() {
    std::string returned;
    // The string interface opens the device separately from `cdDevice`, and it is closed again on
    // both paths.
    const MciError e = host::mciSendString("open cdaudio", &returned);
    if (e != MciError::None) {
        std::string kept;
        host::mciGetErrorString(e, kept);
        host::mciSendString("close cdaudio", nullptr);
        return 0;
    }
    host::mciSendString("close cdaudio", nullptr);
    return 1;
}

void fillBytes(void* buffer, int value, std::size_t count) { std::memset(buffer, value, count); }

host::LResult onCdNotify(host::WParam, host::LParam lParam) {
    // A late notification of a piece that was stopped names a device that is gone: ignored.
    if (cdDevice == 0 || lParam != static_cast<host::LParam>(cdDevice)) return 0;
    // Each play has a fixed end, so looping means opening and playing the piece anew after every
    // notification.
    if (musicLoop && cdRepeat) {
        playMusic(musicIndex, musicLoop);
    } else {
        stopCd();
    }
    return 0;
}
