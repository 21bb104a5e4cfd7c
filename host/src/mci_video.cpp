// The "avivideo" device: our own frame-sequence video, timed by the host clock.
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "backend.h"
#include "host/mci.h"
#include "trace.h"

namespace host {
namespace {

// One open video. Its position is shownMs plus, while playing, the clock time since startedAt,
// which each play resets. Paused at 400 ms and resumed at clock 10000, it stands at 650 ms when
// the clock reads 10250.
struct Video {
    int width = 0, height = 0, frames = 0, msPerFrame = 0;
    std::vector<std::uint16_t> pixels;  // frames * width * height
    bool playing = false;
    std::uint64_t startedAt = 0;  // clock of frame 0 while playing
    std::uint64_t shownMs = 0;    // the play time a pause kept
    WindowHandle notify = 0;
};

// Guards videos and nextVideoId. It isn't recursive, and the notices are posted while it is held,
// so postMessage must not call back into these functions.
std::mutex videoMutex;
std::map<MciDeviceId, Video> videos;
MciDeviceId nextVideoId = 0x10000;  // apart from the CD's ids

std::uint64_t now() { return detail::backend().peekMillis(); }

std::uint64_t lengthMs(const Video& v) { return static_cast<std::uint64_t>(v.frames) * v.msPerFrame; }
std::uint64_t playedMs(const Video& v) { return v.playing ? v.shownMs + (now() - v.startedAt) : v.shownMs; }

// The most frame bytes a video may hold (the logo is far smaller).
constexpr std::uint64_t kMaxVideoBytes = 256ull << 20;

// The header's sizes are checked against the bytes that follow it in the file before any room is made.
bool readVideo(const std::string& path, Video& v) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff fileBytes = in.tellg();
    in.seekg(0, std::ios::beg);
    if (fileBytes <= 0) return false;
    char magic[7];
    if (!in.read(magic, sizeof magic) || std::string(magic, sizeof magic) != "ZVID 1\n") return false;
    std::string line;
    // Reads a header line of at most 63 characters. If the file ends or the limit is reached
    // first, c holds something other than the newline and the file is refused.
    char c = 0;
    while (line.size() < 64 && in.get(c) && c != '\n') line += c;
    if (c != '\n') return false;
    std::istringstream header(line);
    if (!(header >> v.width >> v.height >> v.frames >> v.msPerFrame)) return false;
    // Later code relies on these bounds: msPerFrame is a divisor in mciVideoFrame, and frames - 1
    // must be a valid index.
    if (v.width <= 0 || v.height <= 0 || v.frames <= 0 || v.msPerFrame <= 0 || v.width > 1024 || v.height > 1024 ||
        v.frames > 10000 || v.msPerFrame > 60000)
        return false;
    // Two bytes a pixel, widened to 64 bits before multiplying: 10 frames of 640 by 480 need
    // 6,144,000 bytes. Bytes left over after the last frame are accepted.
    const std::uint64_t bytes = 2ull * static_cast<std::uint64_t>(v.frames) * v.width * v.height;
    const std::streamoff at = in.tellg();
    if (at < 0 || bytes > kMaxVideoBytes || bytes > static_cast<std::uint64_t>(fileBytes - at)) return false;
    v.pixels.resize(bytes / 2);
    in.read(reinterpret_cast<char*>(v.pixels.data()), static_cast<std::streamsize>(bytes));
    return static_cast<std::uint64_t>(in.gcount()) == bytes;
}

// Clears the window after posting, so one play gives at most one notice. Callers hold videoMutex.
void notify(MciDeviceId id, Video& v, WParam code) {
    if (v.notify) postMessage(v.notify, MM_MCINOTIFY, code, static_cast<LParam>(id));
    v.notify = 0;
}

}  // namespace

namespace detail {
// Called from the message pumps: a video whose last frame has shown ends its play.
void pumpVideo() {
    std::lock_guard lock(videoMutex);
    for (auto& [id, v] : videos) {
        if (v.playing && playedMs(v) >= lengthMs(v)) {
            // Pins the position to the end, so the last frame stays on show and the next play
            // starts over.
            v.shownMs = lengthMs(v);
            v.playing = false;
            trace("video end");
            notify(id, v, MCI_NOTIFY_SUCCESSFUL);
        }
    }
}
}  // namespace detail

MciError mciOpenVideo(const std::string& path, MciDeviceId& out) {
    out = 0;
    Video v;
    // The file is read before the lock is taken, so a slow load doesn't hold up the message pumps
    // or other videos.
    if (!readVideo(path, v)) return MciError::MCIERR_INVALID_DEVICE_NAME;
    std::lock_guard lock(videoMutex);
    out = nextVideoId++;
    videos[out] = std::move(v);
    detail::trace("video open " + detail::quoted(path));
    return MciError::None;
}

MciError mciPlayVideo(MciDeviceId device, MciFlags flags, WindowHandle callback) {
    std::lock_guard lock(videoMutex);
    auto it = videos.find(device);
    if (it == videos.end()) return MciError::MCIERR_INVALID_DEVICE_ID;
    Video& v = it->second;
    // The earlier play's window must hear of this before its handle is overwritten below.
    if (v.notify) notify(device, v, MCI_NOTIFY_SUPERSEDED);
    // A video that ran to its end starts from frame 0; a paused one goes on from where it stopped.
    if (v.shownMs >= lengthMs(v)) v.shownMs = 0;
    v.playing = true;
    v.startedAt = now();
    v.notify = has(flags, MciFlags::MCI_NOTIFY) ? callback : 0;
    detail::trace("video play");
    return MciError::None;
}

MciError mciPauseVideo(MciDeviceId device) {
    std::lock_guard lock(videoMutex);
    auto it = videos.find(device);
    if (it == videos.end()) return MciError::MCIERR_INVALID_DEVICE_ID;
    Video& v = it->second;
    // Must come before playing is cleared, since playedMs counts the running time only while that
    // flag is set.
    v.shownMs = playedMs(v);
    v.playing = false;
    if (v.notify) notify(device, v, MCI_NOTIFY_ABORTED);
    return MciError::None;
}

MciError mciCloseVideo(MciDeviceId device) {
    std::lock_guard lock(videoMutex);
    auto it = videos.find(device);
    if (it == videos.end()) return MciError::MCIERR_INVALID_DEVICE_ID;
    // Posted before the erase, which destroys the video this reference points to. A play that
    // already ended has no window left to tell.
    if (it->second.notify) notify(device, it->second, MCI_NOTIFY_ABORTED);
    videos.erase(it);
    return MciError::None;
}

bool mciVideoFrame(MciDeviceId device, int& width, int& height, const std::uint16_t*& pixels) {
    std::lock_guard lock(videoMutex);
    auto it = videos.find(device);
    if (it == videos.end()) return false;
    const Video& v = it->second;
    std::uint64_t frame = playedMs(v) / v.msPerFrame;
    // The clock can pass the end before pumpVideo runs: with 30 frames of 100 ms, 3050 ms gives
    // frame 30, held at 29.
    if (frame >= static_cast<std::uint64_t>(v.frames)) frame = v.frames - 1;
    width = v.width;
    height = v.height;
    // Points into the video's own storage without copying. It outlasts the lock but not
    // mciCloseVideo, so the caller must be done with it by then.
    pixels = v.pixels.data() + frame * v.width * v.height;
    return true;
}

}  // namespace host
