// Headless output: no audio device. A channel "plays" for the length of its samples in virtual
// time, and CD tracks play only in the drive's bookkeeping.
#include <map>

#include "headless_backend.h"

namespace host::detail {
namespace {

// Keeps sample sizes and channel end times in two maps and reads no sound data. startChannel turns
// the bytes left into an end time on the backend's clock, and channelPlaying compares the clock
// with it. Sample and channel ids come from separate counters that start at 1 and are not reused
// after a release.
class HeadlessAudio final : public AudioBackend {
public:
    explicit HeadlessAudio(Backend& clock) : clock_(clock) {}

    bool open() override { return true; }
    void close() override {
        for (auto& [id, ch] : channels_) ch.active = false;
    }

    int addSamples(const PcmFormat& format, const std::uint8_t*, std::size_t size) override {
        const int id = nextSamples_++;
        samples_[id] = Samples{format.byteRate(), size};
        return id;
    }
    void updateSamples(int samples, const std::uint8_t*, std::size_t size) override {
        // A channel already started keeps its end time; the new size counts from the next
        // startChannel.
        auto it = samples_.find(samples);
        if (it != samples_.end()) it->second.size = size;
    }
    void releaseSamples(int samples) override { samples_.erase(samples); }

    int addChannel() override {
        const int id = nextChannel_++;
        channels_[id] = Channel{};
        return id;
    }
    void releaseChannel(int channel) override { channels_.erase(channel); }

    void startChannel(int channel, int samples, std::uint32_t fromByte, bool loop) override {
        auto s = samples_.find(samples);
        auto c = channels_.find(channel);
        if (s == samples_.end() || c == channels_.end()) return;
        // A start at or past the end leaves nothing to play; the check keeps the unsigned
        // subtraction from wrapping.
        const std::uint64_t left = s->second.size > fromByte ? s->second.size - fromByte : 0;
        // Rounds up to whole milliseconds: 100 bytes at 22050 bytes a second last about 4.5 ms and
        // count as 5. A zero byte rate gives 0 instead of a division by zero.
        const std::uint64_t ms = s->second.byteRate ? (left * 1000 + s->second.byteRate - 1) / s->second.byteRate : 0;
        c->second = Channel{true, loop, clock_.peekMillis() + ms};
    }
    void stopChannel(int channel) override {
        auto c = channels_.find(channel);
        if (c != channels_.end()) c->second.active = false;
    }
    bool channelPlaying(int channel) override {
        auto c = channels_.find(channel);
        if (c == channels_.end() || !c->second.active) return false;
        // On the headless backend millis moves the clock on by one, so a loop that only polls this
        // still sees the sound end.
        return c->second.loop || clock_.millis() < c->second.endsAt;
    }

    void startTrack(const std::string&, std::uint32_t, std::uint64_t, bool) override {}
    void stopTrack() override {}

private:
    struct Samples {
        std::uint32_t byteRate = 0;
        std::size_t size = 0;
    };
    struct Channel {
        bool active = false;
        bool loop = false;
        std::uint64_t endsAt = 0;
    };

    Backend& clock_;
    int nextSamples_ = 1;
    int nextChannel_ = 1;
    std::map<int, Samples> samples_;
    std::map<int, Channel> channels_;
};

}  // namespace

AudioBackend& HeadlessBackend::audio() {
    if (!audio_) audio_ = std::make_unique<HeadlessAudio>(*this);
    return *audio_;
}

}  // namespace host::detail
