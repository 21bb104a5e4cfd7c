#include "host/mci.h"

#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "audio_backend.h"
#include "backend.h"
#include "host/system.h"
#include "mci_hooks.h"
#include "settings.h"
#include "trace.h"

namespace host {
namespace {

constexpr std::uint32_t kFramesPerSecond = 75;
constexpr std::uint32_t kLeadIn = 2 * kFramesPerSecond;
constexpr std::uint32_t kDataTrackFrames = 4 * kFramesPerSecond;
constexpr std::uint32_t kGapTrackFrames = 2 * kFramesPerSecond;

struct Track {
    std::string path;  // "" for the data track and tracks without a file
    std::uint32_t start = 0;   // absolute frame
    std::uint32_t frames = 0;
};

// The disc as the folder shows it when a device opens: track n is tracks[n - 1].
struct Disc {
    std::vector<Track> tracks;
    std::uint32_t end() const { return tracks.empty() ? kLeadIn : tracks.back().start + tracks.back().frames; }
    int trackAt(std::uint32_t frame) const {
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (frame >= tracks[i].start && frame < tracks[i].start + tracks[i].frames) return static_cast<int>(i) + 1;
        }
        return static_cast<int>(tracks.size()) + 1;  // the lead-out counts as the track after the last
    }
};

struct Device {
    MciTimeFormat format = MciTimeFormat::MCI_FORMAT_MSF;
};

// The one drive: what it plays and where its head is.
struct Drive {
    Disc disc;
    bool playing = false;
    MciDeviceId player = 0;  // the device whose play runs
    std::uint64_t token = 0;
    std::uint64_t startedAt = 0;
    std::uint32_t from = 0, to = 0;
    std::uint32_t position = kLeadIn;  // while not playing
    WindowHandle notifyWindow = 0;
    bool notifyPending = false;
    bool looping = false;  // the output goes on from the track's start when it ends
};

// A track that played to its end keeps sounding from its start for a moment. When the window's
// answer to the end notification is to play that track again from its start (stop, close, open,
// play), the new play takes the running sound over and the loop has no gap; anything else, or no
// answer in time, stops it.
struct RunOn {
    std::string path;  // "" when nothing runs on
    int track = 0;
    std::uint64_t deadline = 0;
    bool answered = false;  // the device was stopped or closed since the end
};
constexpr std::uint64_t kRunOnAnswerMs = 1000;  // from the end to the window's answer
constexpr std::uint64_t kRunOnReplayMs = 15;    // from its stop or close to its play

std::recursive_mutex mciMutex;
std::map<MciDeviceId, Device> devices;
Drive drive;
MciDeviceId lastId = 0;
std::uint64_t lastToken = 0;
std::string folderOverride;
std::set<std::string> failing;
MciDeviceId stringDevice = 0;
std::atomic<std::uint64_t> finishedToken{0};
detail::AudioBackend* outputOverride = nullptr;
RunOn runOn;
std::uint64_t peekNow() { return detail::backend().peekMillis(); }
// Track files whose end was not answered by playing them again: they stop at their end. One that
// is played again from its start within the answer time of its end runs on once more.
std::set<std::string> playsOnce;
std::string lastEnded;
std::uint64_t lastEndedAt = 0;

void ended(const std::string& path) {
    lastEnded = path;
    lastEndedAt = peekNow();
}

detail::AudioBackend& output() { return outputOverride ? *outputOverride : detail::backend().audio(); }

void dropRunOn() {
    if (runOn.path.empty()) return;
    playsOnce.insert(runOn.path);
    runOn = RunOn{};
    output().stopTrack();
}

// The window has this long left to play the track again once it has stopped or closed the device.
void runOnAnswered() {
    if (runOn.path.empty() || runOn.answered) return;
    runOn.answered = true;
    runOn.deadline = std::min(runOn.deadline, peekNow() + kRunOnReplayMs);
}

// Status queries read the clock like the game does, so a wait on a status always moves time on.
std::uint64_t now() { return detail::backend().millis(); }

std::string cdFolder() {
    if (!folderOverride.empty()) return folderOverride;
    std::filesystem::path p(modulePath());
    return (p.parent_path() / "CD").string();
}

std::uint32_t msToFrames(std::uint64_t ms) { return static_cast<std::uint32_t>(ms * kFramesPerSecond / 1000); }
std::uint64_t framesToMs(std::uint32_t frames) { return std::uint64_t{frames} * 1000 / kFramesPerSecond; }

// Track lengths, read once per file version.
std::uint32_t cachedLengthMs(const std::string& path) {
    static std::map<std::string, std::pair<std::int64_t, std::uint32_t>> cache;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    const std::int64_t version = static_cast<std::int64_t>(st.st_mtime) * 1000003 + st.st_size;
    auto it = cache.find(path);
    if (it != cache.end() && it->second.first == version) return it->second.second;
    const std::uint32_t ms = detail::trackLengthMs(path);
    cache[path] = {version, ms};
    return ms;
}

Disc readDisc() {
    Disc disc;
    const std::string folder = cdFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return disc;
    std::map<int, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        int n = 0;
        char tail[8] = {};
        if (name.size() == 11 && std::sscanf(name.c_str(), "track%2d%5s", &n, tail) == 2 &&
            std::string(tail) == ".ogg" && n >= 2 && n <= 99) {
            files[n] = e.path().string();
        }
    }
    if (files.empty()) return disc;
    std::uint32_t at = kLeadIn;
    for (int n = 1; n <= files.rbegin()->first; ++n) {
        Track t;
        t.start = at;
        auto f = files.find(n);
        if (f != files.end()) {
            const std::uint32_t ms = cachedLengthMs(f->second);
            if (ms > 0) t.path = f->second;
            t.frames = ms > 0 ? std::max<std::uint32_t>(msToFrames(ms), 1) : kGapTrackFrames;
        } else {
            t.frames = n == 1 ? kDataTrackFrames : kGapTrackFrames;
        }
        at += t.frames;
        disc.tracks.push_back(t);
    }
    bool anyAudio = false;
    for (const auto& t : disc.tracks) anyAudio |= !t.path.empty();
    if (!anyAudio) disc.tracks.clear();
    return disc;
}

std::uint32_t headPosition() {
    if (!drive.playing) return drive.position;
    const std::uint32_t p = drive.from + msToFrames(now() - drive.startedAt);
    return std::min(p, drive.to);
}

int currentTrack() { return drive.playing ? drive.disc.trackAt(drive.from) : 0; }

void log(const char* command, int track) { detail::trace(std::string("music ") + command + " " + std::to_string(track)); }

void notify(WindowHandle window, WParam code, MciDeviceId device) {
    if (window) postMessage(window, MM_MCINOTIFY, code, static_cast<LParam>(device));
}

// Ends the running play: the head stays where it stopped, a pending notification goes out.
void endPlay(WParam code, bool stopOutput) {
    if (!drive.playing) return;
    drive.position = code == MCI_NOTIFY_SUCCESSFUL ? drive.to : headPosition();
    drive.playing = false;
    if (stopOutput) output().stopTrack();
    if (drive.notifyPending) notify(drive.notifyWindow, code, drive.player);
    drive.notifyPending = false;
}

MciError failure(const char* command) {
    return failing.count(command) ? MciError::MCIERR_HARDWARE : MciError::None;
}

std::uint32_t encode(std::uint32_t frame, MciTimeFormat format) {
    switch (format) {
    case MciTimeFormat::MCI_FORMAT_MILLISECONDS:
        return static_cast<std::uint32_t>(framesToMs(frame));
    case MciTimeFormat::MCI_FORMAT_TMSF: {
        const int t = drive.disc.trackAt(frame);
        const std::uint32_t start = t <= static_cast<int>(drive.disc.tracks.size()) ? drive.disc.tracks[t - 1].start
                                                                                     : drive.disc.end();
        const std::uint32_t r = frame - start;
        return makeTmsf(t, r / (60 * kFramesPerSecond), r / kFramesPerSecond % 60, r % kFramesPerSecond);
    }
    case MciTimeFormat::MCI_FORMAT_MSF:
    default:
        return makeMsf(frame / (60 * kFramesPerSecond), frame / kFramesPerSecond % 60, frame % kFramesPerSecond);
    }
}

bool decode(std::uint32_t value, MciTimeFormat format, std::uint32_t& frame) {
    switch (format) {
    case MciTimeFormat::MCI_FORMAT_MILLISECONDS:
        frame = msToFrames(value);
        return true;
    case MciTimeFormat::MCI_FORMAT_TMSF: {
        const std::uint32_t t = value & 0xFF;
        if (t < 1 || t > drive.disc.tracks.size()) return false;
        frame = drive.disc.tracks[t - 1].start + ((value >> 8) & 0xFF) * 60 * kFramesPerSecond +
                ((value >> 16) & 0xFF) * kFramesPerSecond + ((value >> 24) & 0xFF);
        return true;
    }
    case MciTimeFormat::MCI_FORMAT_MSF:
    default:
        frame = (value & 0xFF) * 60 * kFramesPerSecond + ((value >> 8) & 0xFF) * kFramesPerSecond + ((value >> 16) & 0xFF);
        return true;
    }
}

Device* find(MciDeviceId id) {
    auto it = devices.find(id);
    return it == devices.end() ? nullptr : &it->second;
}

void completed(MciFlags flags, WindowHandle callback, MciDeviceId id) {
    if (has(flags, MciFlags::MCI_NOTIFY)) notify(callback, MCI_NOTIFY_SUCCESSFUL, id);
}

}  // namespace

namespace detail {

void setCdFolder(const std::string& folder) {
    std::lock_guard lock(mciMutex);
    folderOverride = folder;
}

void failMciCommand(const std::string& command) {
    std::lock_guard lock(mciMutex);
    if (command.empty()) failing.clear();
    else failing.insert(command);
}

std::uint32_t trackLengthMs(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return 0;
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return seconds > 0 ? static_cast<std::uint32_t>(seconds * 1000.0 + 0.5) : 0;
}

// The output's own thread only leaves the token here: the notification goes out from the pump on
// the main thread, so that thread never waits for the output while the output waits for us.
void cdTrackFinished(std::uint64_t token) { finishedToken.store(token); }

void setTrackOutput(AudioBackend* output) {
    std::lock_guard lock(mciMutex);
    outputOverride = output;
    runOn = RunOn{};
    playsOnce.clear();
    lastEnded.clear();
}

void pumpCdAudio() {
    std::lock_guard lock(mciMutex);
    if (!runOn.path.empty() && !drive.playing && peekNow() >= runOn.deadline) dropRunOn();
    if (!drive.playing) return;
    const std::string& path = drive.disc.tracks[drive.disc.trackAt(drive.from) - 1].path;
    if (finishedToken.exchange(0) == drive.token) {
        ended(path);
        endPlay(MCI_NOTIFY_SUCCESSFUL, false);
    } else if (now() >= drive.startedAt + framesToMs(drive.to - drive.from)) {
        ended(path);
        if (drive.looping) runOn = RunOn{path, currentTrack(), lastEndedAt + kRunOnAnswerMs};
        endPlay(MCI_NOTIFY_SUCCESSFUL, !drive.looping);
    }
}

}  // namespace detail

MciError mciOpen(MciFlags flags, MciOpenParms& parms) {
    std::lock_guard lock(mciMutex);
    log("open", 0);
    parms.deviceId = 0;
    if (!has(flags, MciFlags::MCI_OPEN_TYPE)) return MciError::MCIERR_MISSING_PARAMETER;
    if (parms.deviceType != "cdaudio") return MciError::MCIERR_INVALID_DEVICE_NAME;
    if (auto e = failure("open"); e != MciError::None) return e;
    if (detail::faultActive("no-cd")) return MciError::MCIERR_DEVICE_NOT_READY;
    if (!drive.playing) {
        Disc disc = readDisc();
        if (disc.tracks.empty()) return MciError::MCIERR_DEVICE_NOT_READY;
        drive = Drive{};
        drive.disc = std::move(disc);
    }
    parms.deviceId = ++lastId;
    devices[parms.deviceId] = Device{};
    completed(flags, parms.callback, parms.deviceId);
    return MciError::None;
}

MciError mciClose(MciDeviceId device, MciFlags flags) {
    std::lock_guard lock(mciMutex);
    log("close", currentTrack());
    if (!find(device)) return MciError::MCIERR_INVALID_DEVICE_ID;
    if (auto e = failure("close"); e != MciError::None) return e;
    if (drive.playing && drive.player == device) endPlay(MCI_NOTIFY_ABORTED, true);
    runOnAnswered();
    devices.erase(device);
    completed(flags, 0, device);
    return MciError::None;
}

MciError mciStop(MciDeviceId device, MciFlags) {
    std::lock_guard lock(mciMutex);
    log("stop", currentTrack());
    if (!find(device)) return MciError::MCIERR_INVALID_DEVICE_ID;
    if (auto e = failure("stop"); e != MciError::None) return e;
    endPlay(MCI_NOTIFY_ABORTED, true);
    runOnAnswered();
    return MciError::None;
}

MciError mciSetTimeFormat(MciDeviceId device, MciFlags flags, MciTimeFormat format) {
    std::lock_guard lock(mciMutex);
    log("set", currentTrack());
    Device* d = find(device);
    if (!d) return MciError::MCIERR_INVALID_DEVICE_ID;
    if (auto e = failure("set"); e != MciError::None) return e;
    if (!has(flags, MciFlags::MCI_SET_TIME_FORMAT)) return MciError::MCIERR_MISSING_PARAMETER;
    if (format != MciTimeFormat::MCI_FORMAT_MSF && format != MciTimeFormat::MCI_FORMAT_TMSF &&
        format != MciTimeFormat::MCI_FORMAT_MILLISECONDS) {
        return MciError::MCIERR_BAD_TIME_FORMAT;
    }
    d->format = format;
    return MciError::None;
}

MciError mciStatus(MciDeviceId device, MciFlags flags, MciStatusParms& parms) {
    std::lock_guard lock(mciMutex);
    const bool withTrack = has(flags, MciFlags::MCI_TRACK);
    log("status", withTrack ? static_cast<int>(parms.track) : drive.disc.trackAt(headPosition()));
    parms.returnValue = 0;
    Device* d = find(device);
    if (!d) return MciError::MCIERR_INVALID_DEVICE_ID;
    if (auto e = failure("status"); e != MciError::None) return e;
    if (!has(flags, MciFlags::MCI_STATUS_ITEM)) return MciError::MCIERR_MISSING_PARAMETER;
    const auto& tracks = drive.disc.tracks;
    if (withTrack && (parms.track < 1 || parms.track > tracks.size())) return MciError::MCIERR_OUTOFRANGE;
    switch (parms.item) {
    case MciStatusItem::MCI_STATUS_LENGTH:
        // A track's length always comes as minutes, seconds and frames.
        if (withTrack) {
            const std::uint32_t f = tracks[parms.track - 1].frames;
            parms.returnValue = d->format == MciTimeFormat::MCI_FORMAT_MILLISECONDS
                                    ? static_cast<std::uint32_t>(framesToMs(f))
                                    : makeMsf(f / (60 * kFramesPerSecond), f / kFramesPerSecond % 60, f % kFramesPerSecond);
        } else {
            parms.returnValue = encode(drive.disc.end(), d->format == MciTimeFormat::MCI_FORMAT_TMSF
                                                             ? MciTimeFormat::MCI_FORMAT_MSF
                                                             : d->format);
        }
        break;
    case MciStatusItem::MCI_STATUS_POSITION:
        parms.returnValue = encode(withTrack ? tracks[parms.track - 1].start : headPosition(), d->format);
        break;
    case MciStatusItem::MCI_STATUS_NUMBER_OF_TRACKS:
        parms.returnValue = static_cast<std::uint32_t>(tracks.size());
        break;
    case MciStatusItem::MCI_STATUS_MODE:
        parms.returnValue = drive.playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
        break;
    default:
        return MciError::MCIERR_UNSUPPORTED_FUNCTION;
    }
    completed(flags, parms.callback, device);
    return MciError::None;
}

MciError mciPlay(MciDeviceId device, MciFlags flags, const MciPlayParms& parms) {
    std::lock_guard lock(mciMutex);
    Device* d = find(device);
    std::uint32_t from = headPosition();
    const bool fromOk = !has(flags, MciFlags::MCI_FROM) || (d && decode(parms.from, d->format, from));
    const int track = drive.disc.trackAt(from);
    log("play", track);
    if (!d) return MciError::MCIERR_INVALID_DEVICE_ID;
    if (auto e = failure("play"); e != MciError::None) return e;
    if (!fromOk || track > static_cast<int>(drive.disc.tracks.size())) return MciError::MCIERR_OUTOFRANGE;
    const Track& t = drive.disc.tracks[track - 1];
    if (t.path.empty()) return MciError::MCIERR_HARDWARE;  // the data track and missing tracks do not play
    // One track file plays at a time, so a play ends at the end of the track it starts in.
    std::uint32_t to = t.start + t.frames;
    if (has(flags, MciFlags::MCI_TO)) {
        std::uint32_t asked = 0;
        if (!decode(parms.to, d->format, asked) || asked <= from || asked > drive.disc.end()) {
            return MciError::MCIERR_OUTOFRANGE;
        }
        to = std::min(to, asked);
    }
    if (drive.playing) endPlay(drive.player == device ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED, true);
    const bool toEnd = to == t.start + t.frames;
    // The track again from its start to its end, right after it ended: the sound still running on
    // from its start becomes this play's.
    const bool takeOver = runOn.path == t.path && runOn.track == track && from == t.start && toEnd;
    if (!takeOver) dropRunOn();
    if (lastEnded == t.path && from == t.start && peekNow() < lastEndedAt + kRunOnAnswerMs) playsOnce.erase(t.path);
    lastEnded.clear();
    drive.playing = true;
    drive.player = device;
    drive.token = ++lastToken;
    drive.startedAt = now();
    drive.from = from;
    drive.to = to;
    drive.notifyPending = has(flags, MciFlags::MCI_NOTIFY);
    drive.notifyWindow = parms.callback;
    drive.looping = toEnd && !playsOnce.count(t.path);
    if (takeOver) {
        runOn = RunOn{};
    } else {
        output().startTrack(t.path, static_cast<std::uint32_t>(framesToMs(from - t.start)), drive.token, drive.looping);
    }
    return MciError::None;
}

MciError mciSendString(const std::string& command, std::string* returned) {
    if (returned) returned->clear();
    if (command == "open cdaudio") {
        MciOpenParms p;
        p.deviceType = "cdaudio";
        const MciError e = mciOpen(MciFlags::MCI_OPEN_TYPE, p);
        if (e == MciError::None) {
            std::lock_guard lock(mciMutex);
            stringDevice = p.deviceId;  // the name "cdaudio" stands for the device opened last
            if (returned) *returned = std::to_string(p.deviceId);
        }
        return e;
    }
    if (command == "close cdaudio") {
        MciDeviceId id = 0;
        {
            std::lock_guard lock(mciMutex);
            id = stringDevice;
            stringDevice = 0;
        }
        return mciClose(id, MciFlags::None);
    }
    return MciError::MCIERR_UNRECOGNIZED_COMMAND;
}

bool mciGetErrorString(MciError error, std::string& text) {
    static const std::map<MciError, const char*> texts = {
        {MciError::None, "The command completed."},
        {MciError::MCIERR_INVALID_DEVICE_ID, "That device is not open (or was closed)."},
        {MciError::MCIERR_UNRECOGNIZED_COMMAND, "The device does not know that command."},
        {MciError::MCIERR_HARDWARE, "The CD drive could not do that: the track cannot be played."},
        {MciError::MCIERR_INVALID_DEVICE_NAME, "There is no device of that name."},
        {MciError::MCIERR_OUTOFMEMORY, "There is not enough memory for the CD audio device."},
        {MciError::MCIERR_MISSING_PARAMETER, "The command lacks a value it needs."},
        {MciError::MCIERR_UNSUPPORTED_FUNCTION, "The CD audio device cannot do that."},
        {MciError::MCIERR_DEVICE_NOT_READY,
         "There is no audio disc in the CD drive (the CD folder beside the game holds no tracks)."},
        {MciError::MCIERR_INTERNAL, "The CD audio device failed inside."},
        {MciError::MCIERR_OUTOFRANGE, "That position or track is not on the disc."},
        {MciError::MCIERR_BAD_TIME_FORMAT, "The CD audio device does not know that time format."},
    };
    auto it = texts.find(error);
    if (it == texts.end()) {
        text = "Unknown CD audio error " + std::to_string(static_cast<std::uint32_t>(error)) + ".";
        return false;
    }
    text = it->second;
    return true;
}

}  // namespace host
