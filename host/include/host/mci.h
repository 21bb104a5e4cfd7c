// Stands in for the multimedia "cdaudio" device: the disc is the folder CD/ of the program
// directory, whose files trackNN.ogg are its audio tracks (track 1 is the data track).
#pragma once
#include <cstdint>
#include <string>

#include "host/window.h"

namespace host {

using MciDeviceId = std::uint32_t;  // 0 = none; ids are never reused

enum class MciError : std::uint32_t {
    None = 0,
    MCIERR_INVALID_DEVICE_ID = 257,
    MCIERR_UNRECOGNIZED_COMMAND = 261,
    MCIERR_HARDWARE = 262,
    MCIERR_INVALID_DEVICE_NAME = 263,
    MCIERR_OUTOFMEMORY = 264,
    MCIERR_MISSING_PARAMETER = 273,
    MCIERR_UNSUPPORTED_FUNCTION = 274,
    MCIERR_DEVICE_NOT_READY = 276,
    MCIERR_INTERNAL = 277,
    MCIERR_OUTOFRANGE = 282,
    MCIERR_BAD_TIME_FORMAT = 293,
    MCIERR_FILE_READ = 348,  // a track file is there but cannot be read; the text names it
};

enum class MciFlags : std::uint32_t {
    None = 0,
    MCI_NOTIFY = 0x1,
    MCI_WAIT = 0x2,
    MCI_FROM = 0x4,
    MCI_TO = 0x8,
    MCI_TRACK = 0x10,
    MCI_STATUS_ITEM = 0x100,
    MCI_SET_TIME_FORMAT = 0x400,
    MCI_OPEN_TYPE = 0x2000,
};
constexpr MciFlags operator|(MciFlags a, MciFlags b) {
    return static_cast<MciFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool has(MciFlags set, MciFlags flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class MciTimeFormat : std::uint32_t { MCI_FORMAT_MILLISECONDS = 0, MCI_FORMAT_MSF = 2, MCI_FORMAT_TMSF = 10 };
enum class MciStatusItem : std::uint32_t {
    MCI_STATUS_LENGTH = 1,
    MCI_STATUS_POSITION = 2,
    MCI_STATUS_NUMBER_OF_TRACKS = 3,
    MCI_STATUS_MODE = 4,
};
// Modes that MCI_STATUS_MODE reports.
inline constexpr std::uint32_t MCI_MODE_STOP = 525;
inline constexpr std::uint32_t MCI_MODE_PLAY = 526;

// The wParam of MM_MCINOTIFY (its lParam is the device id).
inline constexpr WParam MCI_NOTIFY_SUCCESSFUL = 0x1;
inline constexpr WParam MCI_NOTIFY_SUPERSEDED = 0x2;
inline constexpr WParam MCI_NOTIFY_ABORTED = 0x4;
inline constexpr WParam MCI_NOTIFY_FAILURE = 0x8;

// Packed positions: TMSF is track, minutes, seconds, frames from the low byte up; MSF is minutes,
// seconds, frames. A second has 75 frames.
constexpr std::uint32_t makeTmsf(std::uint32_t t, std::uint32_t m, std::uint32_t s, std::uint32_t f) {
    return (t & 0xFF) | (m & 0xFF) << 8 | (s & 0xFF) << 16 | (f & 0xFF) << 24;
}
constexpr std::uint32_t makeMsf(std::uint32_t m, std::uint32_t s, std::uint32_t f) {
    return (m & 0xFF) | (s & 0xFF) << 8 | (f & 0xFF) << 16;
}

struct MciOpenParms {
    WindowHandle callback = 0;
    MciDeviceId deviceId = 0;  // out
    std::string deviceType;    // "cdaudio"
};
struct MciPlayParms {
    WindowHandle callback = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
};
struct MciStatusParms {
    WindowHandle callback = 0;
    std::uint32_t returnValue = 0;  // out
    MciStatusItem item = MciStatusItem::MCI_STATUS_POSITION;
    std::uint32_t track = 0;
};

// The commands, one call each. MCI_WAIT changes nothing (every command completes at once);
// MCI_NOTIFY posts MM_MCINOTIFY to the callback window when the command completes, for a play
// when the track has played to its "to" point (successful) or was stopped (aborted).
MciError mciOpen(MciFlags flags, MciOpenParms& parms);
MciError mciClose(MciDeviceId device, MciFlags flags);
MciError mciStop(MciDeviceId device, MciFlags flags);
MciError mciSetTimeFormat(MciDeviceId device, MciFlags flags, MciTimeFormat format);
MciError mciStatus(MciDeviceId device, MciFlags flags, MciStatusParms& parms);
MciError mciPlay(MciDeviceId device, MciFlags flags, const MciPlayParms& parms);

// The command-string interface, for "open cdaudio" and "close cdaudio" ("open" returns the id).
MciError mciSendString(const std::string& command, std::string* returned);

// The text of an error code; false (and a text saying so) for an unknown code.
bool mciGetErrorString(MciError error, std::string& text);

}  // namespace host

// The "avivideo" device, for the front end's logo: a video file of our own format (a text header
// "ZVID 1", then "<width> <height> <frames> <ms per frame>" on one line, then the frames as
// RGB565 pixels row by row). The picture is stretched over the window it plays in.
namespace host {

MciError mciOpenVideo(const std::string& path, MciDeviceId& out);
// Plays from the start (or from where a pause left it); with MCI_NOTIFY, MM_MCINOTIFY reaches
// `callback` when the last frame has shown (successful) or the play was cut short (aborted).
MciError mciPlayVideo(MciDeviceId device, MciFlags flags, WindowHandle callback);
MciError mciPauseVideo(MciDeviceId device);
MciError mciCloseVideo(MciDeviceId device);
// The frame that shows now: its size and pixels (false when the device is not open).
bool mciVideoFrame(MciDeviceId device, int& width, int& height, const std::uint16_t*& pixels);

}  // namespace host
