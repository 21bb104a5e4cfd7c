/*
 * Plays one WAVE file at a time through the host's sound device. Each call drops the previous
 * sound, reads the whole file into memory, picks out the format and samples, copies them into a
 * new buffer and starts it. The device is opened by the first file that parses and is then kept
 * for later calls. The buffer has to outlive the call, because play returns while the sound is
 * still running.
 */
#include "front_sound.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "host/dsound.h"
#include "trace.h"

namespace frontend {
namespace {

// Kept to the end of the process: the host's audio output may be gone before static destructors run.
std::unique_ptr<host::SoundDevice>& device = *new std::unique_ptr<host::SoundDevice>;
std::unique_ptr<host::SoundBuffer>& playing = *new std::unique_ptr<host::SoundBuffer>;

// The top byte is widened to unsigned before the shift, since a value of 128 or more shifted by 24
// as an int would run into the sign bit.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

// The "fmt " record and the samples of a RIFF WAVE file, chunk by chunk.
bool parseWave(const std::vector<unsigned char>& file, host::WaveFormat& format, std::vector<unsigned char>& samples) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = le32(file.data() + at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= file.size(), so the subtraction cannot wrap. A
        // chunk that claims more bytes than remain rejects the whole file.
        if (size > file.size() - body) return false;
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= sizeof format) {
            std::memcpy(&format, file.data() + body, sizeof format);
            haveFormat = format.formatTag == host::WAVE_FORMAT_PCM;
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            samples.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                           file.begin() + static_cast<std::ptrdiff_t>(body + size));
            haveData = true;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
        // moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    return haveFormat && haveData && !samples.empty();
}

}  // namespace

bool sndPlaySound(const std::string& file) {
    // The old sound ends before the new file is examined, so it stays silent even when that file
    // turns out to be unreadable.
    if (playing) playing->stop();
    playing.reset();
    if (file.empty()) return true;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::WaveFormat format{};
    std::vector<unsigned char> samples;
    if (!parseWave(bytes, format, samples)) return false;
    if (!device && host::createSoundDevice(device) != host::DsResult::DS_OK) return false;
    host::BufferDesc desc;
    desc.flags = host::DsCaps::DSBCAPS_STATIC;
    desc.bufferBytes = static_cast<std::uint32_t>(samples.size());
    desc.format = &format;
    if (device->createSoundBuffer(desc, playing) != host::DsResult::DS_OK) return false;
    void* p1 = nullptr;
    void* p2 = nullptr;
    std::uint32_t s1 = 0, s2 = 0;
    if (playing->lock(0, desc.bufferBytes, &p1, &s1, &p2, &s2) != host::DsResult::DS_OK) return false;
    // The lock may hand the buffer back in two pieces; the second continues at sample byte s1.
    std::memcpy(p1, samples.data(), s1);
    if (p2) std::memcpy(p2, samples.data() + s1, s2);
    playing->unlock(p1, s1, p2, s2);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    host::detail::trace("sound-file " + host::detail::quoted(file.substr(file.rfind('/') + 1)));
    return playing->play(0, 0, host::DsPlay::None) == host::DsResult::DS_OK;
}

}  // namespace frontend
