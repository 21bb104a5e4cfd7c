/*
 * Plays PCM sound buffers through the backend's audio output and works out their play cursors from
 * the clock. A Device opens the output and creates Buffers; a Buffer has its own channel but
 * shares its Samples with its duplicates. Data flows from lock, which hands out pointers into the
 * shared bytes, through unlock, which uploads them, to play, which starts the channel on them. The
 * Device clears the alive flag in the shared Output when it goes, and buffers check that flag
 * before they use the audio pointer.
 */
#include "host/dsound.h"

#include <mutex>
#include <vector>

#include "backend.h"
#include "settings.h"
#include "trace.h"

namespace host {
namespace {

using detail::AudioBackend;

// One lock for every sound operation: the network thread plays effects too.
std::recursive_mutex soundMutex;

// The output as long as the device that opened it lives; buffers may outlive their device.
struct Output {
    // Not owned, and to be used only while alive is true.
    AudioBackend* audio = nullptr;
    bool alive = true;
};

// The samples of a buffer and of all its duplicates.
struct Samples {
    // Keeps the Output in existence for the check in the destructor, even after the Device is
    // gone.
    std::shared_ptr<Output> output;
    WaveFormat format{};
    std::vector<std::uint8_t> bytes;
    int id = 0;
    // When not 0, play writes a trace line with this number; duplicates share it.
    int traceNumber = 0;
    ~Samples() {
        std::lock_guard lock(soundMutex);
        // Runs when the last buffer sharing the samples goes. After the device has closed the
        // output there is nothing left to release.
        if (output->alive && id) output->audio->releaseSamples(id);
    }
};

// Status queries read the clock like the game does, so a wait on a status always moves time on.
std::uint64_t now() { return detail::backend().millis(); }

class Buffer final : public SoundBuffer {
public:
    // Takes a channel of its own, so duplicates can play at the same time. Without a live device
    // channel_ stays 0.
    explicit Buffer(std::shared_ptr<Samples> samples) : samples_(std::move(samples)) {
        if (samples_->output->alive) channel_ = samples_->output->audio->addChannel();
    }
    ~Buffer() override {
        std::lock_guard lock(soundMutex);
        if (samples_->output->alive && channel_) {
            samples_->output->audio->stopChannel(channel_);
            samples_->output->audio->releaseChannel(channel_);
        }
    }

    const std::shared_ptr<Samples>& samples() const { return samples_; }

    // Treats the bytes as a ring. With 1000 bytes in total, offset 800 and 500 wanted, part1 gets
    // the 200 bytes from 800 and part2 the 300 bytes from the start.
    DsResult lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* size1, void** part2,
                  std::uint32_t* size2) override {
        std::lock_guard lock(soundMutex);
        auto& data = samples_->bytes;
        const auto total = static_cast<std::uint32_t>(data.size());
        if (!part1 || !size1 || offset >= total || bytes == 0 || bytes > total) return DsResult::DSERR_INVALIDPARAM;
        const std::uint32_t first = std::min(bytes, total - offset);
        *part1 = data.data() + offset;
        *size1 = first;
        if (part2) *part2 = first < bytes ? data.data() : nullptr;
        if (size2) *size2 = bytes - first;
        // A range that wraps needs part2; without it the caller could not reach the rest.
        if (!part2 && first < bytes) return DsResult::DSERR_INVALIDPARAM;
        return DsResult::DS_OK;
    }

    // Ignores its arguments and uploads the whole buffer again, so whatever was written since lock
    // reaches the output.
    DsResult unlock(void*, std::uint32_t, void*, std::uint32_t) override {
        std::lock_guard lock(soundMutex);
        Samples& s = *samples_;
        if (s.output->alive) s.output->audio->updateSamples(s.id, s.bytes.data(), s.bytes.size());
        return DsResult::DS_OK;
    }

    DsResult play(std::uint32_t, std::uint32_t, DsPlay flags) override {
        std::lock_guard lock(soundMutex);
        if (!samples_->output->alive) return DsResult::DSERR_NODRIVER;
        const bool loop = any(flags & DsPlay::DSBPLAY_LOOPING);
        // A buffer that plays already keeps playing; only its looping changes.
        if (playing() && loop == looping_) return DsResult::DS_OK;
        // Changing the looping restarts the channel, so it goes on from the current cursor. A
        // stopped buffer starts at its saved position.
        const std::uint32_t from = playing() ? currentPosition() : position_;
        looping_ = loop;
        // Together with startPosition_ this is the base from which currentPosition counts, so both
        // are set whenever the channel starts.
        startedAt_ = now();
        startPosition_ = from;
        samples_->output->audio->startChannel(channel_, samples_->id, from, loop);
        started_ = true;
        if (samples_->traceNumber) detail::trace("sound " + std::to_string(samples_->traceNumber));
        return DsResult::DS_OK;
    }

    DsResult stop() override {
        std::lock_guard lock(soundMutex);
        // Must come before the channel is stopped: playing() would then take the buffer for
        // finished and reset the position to 0.
        if (playing()) position_ = currentPosition();
        if (samples_->output->alive) samples_->output->audio->stopChannel(channel_);
        started_ = false;
        return DsResult::DS_OK;
    }

    DsResult setCurrentPosition(std::uint32_t position) override {
        std::lock_guard lock(soundMutex);
        const auto total = static_cast<std::uint32_t>(samples_->bytes.size());
        if (position >= total) return DsResult::DSERR_INVALIDPARAM;
        const std::uint32_t align = std::max<std::uint32_t>(samples_->format.blockAlign, 1);
        // Rounds down to a whole sample frame: with 16-bit stereo, 4 bytes per frame, 1003 becomes
        // 1000.
        position -= position % align;
        // A playing channel is restarted at the new place; otherwise the position is kept for the
        // next play.
        if (playing()) {
            startedAt_ = now();
            startPosition_ = position;
            samples_->output->audio->startChannel(channel_, samples_->id, position, looping_);
        } else {
            position_ = position;
        }
        return DsResult::DS_OK;
    }

    // Both cursors are reported at the same place.
    DsResult getCurrentPosition(std::uint32_t* play, std::uint32_t* write) override {
        std::lock_guard lock(soundMutex);
        const std::uint32_t p = playing() ? currentPosition() : position_;
        if (play) *play = p;
        if (write) *write = p;
        return DsResult::DS_OK;
    }

    DsResult getStatus(DsStatus* status) override {
        std::lock_guard lock(soundMutex);
        if (!status) return DsResult::DSERR_INVALIDPARAM;
        *status = DsStatus::None;
        if (playing()) *status = looping_ ? DsStatus::DSBSTATUS_PLAYING | DsStatus::DSBSTATUS_LOOPING
                                          : DsStatus::DSBSTATUS_PLAYING;
        return DsResult::DS_OK;
    }

    // Memory buffers are never lost here, so there is nothing to bring back.
    DsResult restore() override { return DsResult::DS_OK; }

private:
    // More than a query: when the channel has run out, it also marks the buffer stopped and
    // rewinds it. Call it before reading position_ or started_.
    bool playing() {
        if (!started_ || !samples_->output->alive) return false;
        if (samples_->output->audio->channelPlaying(channel_)) return true;
        // Played to its end: a buffer that ended by itself starts from the beginning next time.
        started_ = false;
        position_ = 0;
        return false;
    }

    // Where the play cursor is now, from the time the channel started.
    std::uint32_t currentPosition() const {
        const auto total = static_cast<std::uint64_t>(samples_->bytes.size());
        if (total == 0) return 0;
        const std::uint64_t rate = std::max<std::uint32_t>(samples_->format.avgBytesPerSec, 1);
        // At 176400 bytes per second (44100 Hz, 16-bit stereo), 500 ms after a start at 0 gives
        // 88200. The product needs 64 bits: at that rate 32 would overflow after about 24 seconds.
        std::uint64_t p = startPosition_ + (now() - startedAt_) * rate / 1000;
        // A looping cursor wraps round. Otherwise it is held inside the last frame, as the clock
        // may reach the end while the channel still counts as playing.
        if (looping_) p %= total;
        else if (p >= total) p = total - 1;
        const std::uint32_t align = std::max<std::uint32_t>(samples_->format.blockAlign, 1);
        return static_cast<std::uint32_t>(p - p % align);
    }

    std::shared_ptr<Samples> samples_;
    int channel_ = 0;
    bool started_ = false;
    bool looping_ = false;
    std::uint64_t startedAt_ = 0;
    std::uint32_t startPosition_ = 0;
    // The cursor while the buffer is not playing; during play currentPosition takes its place.
    std::uint32_t position_ = 0;
};

class Device final : public SoundDevice {
public:
    Device() : output_(std::make_shared<Output>()) {
        output_->audio = &detail::backend().audio();
        output_->audio->open();
    }
    ~Device() override {
        std::lock_guard lock(soundMutex);
        // Both steps happen under the lock, so a buffer call on another thread finds the output
        // either open or marked dead.
        output_->audio->close();
        output_->alive = false;
    }

    DsResult setCooperativeLevel(WindowHandle, DsCooperative) override { return DsResult::DS_OK; }

    DsResult createSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& out) override {
        std::lock_guard lock(soundMutex);
        // Dropping an earlier buffer runs ~Buffer, which locks soundMutex again; this works only
        // because the mutex is recursive.
        out.reset();
        if (desc.size != 20 || !desc.format || desc.bufferBytes == 0) return DsResult::DSERR_INVALIDPARAM;
        const WaveFormat& f = *desc.format;
        // Accepts 8 or 16-bit PCM, mono or stereo, with a frame size that fits: 16-bit stereo
        // needs a blockAlign of 4.
        if (f.formatTag != WAVE_FORMAT_PCM || (f.channels != 1 && f.channels != 2) ||
            (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.samplesPerSec < 4000 || f.samplesPerSec > 96000 ||
            f.blockAlign != f.channels * f.bitsPerSample / 8) {
            return DsResult::DSERR_BADFORMAT;
        }
        auto samples = std::make_shared<Samples>();
        samples->output = output_;
        samples->format = f;
        // Computed here and not taken from the caller, because currentPosition relies on it.
        samples->format.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
        // A fresh buffer holds silence until it is filled.
        samples->bytes.assign(desc.bufferBytes, f.bitsPerSample == 8 ? 0x80 : 0);
        const detail::PcmFormat pcm{static_cast<int>(f.samplesPerSec), f.channels, f.bitsPerSample};
        // Uploads the silence and gets the id under which unlock later replaces it.
        samples->id = output_->audio->addSamples(pcm, samples->bytes.data(), samples->bytes.size());
        out = std::make_unique<Buffer>(std::move(samples));
        return DsResult::DS_OK;
    }

    // The new buffer shares the samples, so a later write through either is heard in both. Its
    // channel, position and looping are its own, and it starts out stopped at 0.
    DsResult duplicateSoundBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>& out) override {
        std::lock_guard lock(soundMutex);
        out.reset();
        // Only buffers made here have Samples to share.
        auto* b = dynamic_cast<Buffer*>(&original);
        if (!b) return DsResult::DSERR_INVALIDPARAM;
        out = std::make_unique<Buffer>(b->samples());
        return DsResult::DS_OK;
    }

private:
    std::shared_ptr<Output> output_;
};

}  // namespace

// On failure out is left empty, and an active fault returns before any audio is opened.
DsResult createSoundDevice(std::unique_ptr<SoundDevice>& out) {
    out.reset();
    if (detail::faultActive("dsound-init")) return DsResult::DSERR_NODRIVER;
    out = std::make_unique<Device>();
    return DsResult::DS_OK;
}

// The number sits in the shared samples, so it holds for duplicates too, whether made before or
// after. Buffers of another type are ignored.
void setTraceNumber(SoundBuffer& buffer, int number) {
    std::lock_guard lock(soundMutex);
    if (auto* b = dynamic_cast<Buffer*>(&buffer)) b->samples()->traceNumber = number;
}

}  // namespace host
