// What a backend does for sound: sample data, one mixer channel per sound buffer, and the CD's
// track files. The dsound and mci modules keep all the bookkeeping; this is only the output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace host::detail {

struct PcmFormat {
    int rate = 22050;
    int channels = 1;
    int bits = 8;
    // Bytes per second of this format.
    std::uint32_t byteRate() const { return static_cast<std::uint32_t>(rate * channels * (bits / 8)); }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the output; false when there is none (every sound then plays silently).
    virtual bool open() = 0;
    virtual void close() = 0;

    // Sample data, shared by every channel that plays it. Ids are positive.
    virtual int addSamples(const PcmFormat& format, const std::uint8_t* bytes, std::size_t size) = 0;
    // The data was written again (same size).
    virtual void updateSamples(int samples, const std::uint8_t* bytes, std::size_t size) = 0;
    virtual void releaseSamples(int samples) = 0;

    // A mixer channel of its own for one sound buffer. Ids are positive.
    virtual int addChannel() = 0;
    virtual void releaseChannel(int channel) = 0;
    // Starts the samples on the channel from a byte offset (restarting whatever it played).
    virtual void startChannel(int channel, int samples, std::uint32_t fromByte, bool loop) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual bool channelPlaying(int channel) = 0;

    // Plays a CD track file from a point in it. When the output finishes the file by itself it
    // calls cdTrackFinished(token), possibly from its own thread. With loop the file goes on from
    // its start with no gap each time it ends, never finishes and reports nothing.
    virtual void startTrack(const std::string& path, std::uint32_t fromMs, std::uint64_t token, bool loop) = 0;
    virtual void stopTrack() = 0;
};

// Called by a backend when a track file it was playing has finished by itself (any thread).
void cdTrackFinished(std::uint64_t token);
// Ends a CD track whose time is up and posts its notification; both backends pump it.
void pumpCdAudio();

}  // namespace host::detail
