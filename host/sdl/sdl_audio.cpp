// SDL_mixer output: every sound buffer has a mixer channel of its own; the CD's tracks play as music.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "sdl_backend.h"

namespace host::detail {
namespace {

std::atomic<std::uint64_t> playingTrack{0};

void SDLCALL onMusicFinished() {
    const std::uint64_t token = playingTrack.exchange(0);
    if (token) cdTrackFinished(token);
}

class SdlAudio final : public AudioBackend {
public:
    // The device is opened on a thread of its own: finding the sound devices can take long (on a
    // machine without any, the system's device search is waited for), and the first picture must
    // not wait for it. Everything that uses the mixer waits for the opening to end first; the
    // first open() answers true, so a missing device plays silently as if it were there.
    bool open() override {
        if (!tried_) {
            tried_ = true;
            opening_ = std::thread([this] { ok_ = openOutput(); });
            return true;
        }
        settle();
        return ok_;
    }

    // The mixer stays open for the life of the program (the music needs it); the effects stop.
    void close() override {
        settle();
        if (ok_) Mix_HaltChannel(-1);
    }

    int addSamples(const PcmFormat& format, const std::uint8_t* bytes, std::size_t size) override {
        settle();
        const int id = nextSamples_++;
        formats_[id] = format;
        sizes_[id] = size;
        chunks_[id] = convert(format, bytes, size);
        return id;
    }

    void updateSamples(int samples, const std::uint8_t* bytes, std::size_t size) override {
        settle();
        auto it = chunks_.find(samples);
        if (it == chunks_.end()) return;
        dropChannelsOf(samples);
        if (it->second) Mix_FreeChunk(it->second);
        it->second = convert(formats_[samples], bytes, size);
        sizes_[samples] = size;
    }

    void releaseSamples(int samples) override {
        settle();
        auto it = chunks_.find(samples);
        if (it == chunks_.end()) return;
        dropChannelsOf(samples);
        if (it->second) Mix_FreeChunk(it->second);
        chunks_.erase(it);
        formats_.erase(samples);
        sizes_.erase(samples);
    }

    int addChannel() override {
        settle();
        int id;
        if (!freeChannels_.empty()) {
            id = freeChannels_.back();
            freeChannels_.pop_back();
        } else {
            id = nextChannel_++;
        }
        if (ok_ && id > channelCount_) {
            channelCount_ = std::max(channelCount_ * 2, id);
            Mix_AllocateChannels(channelCount_);
        }
        channels_[id] = Channel{};
        return id;
    }

    void releaseChannel(int channel) override {
        settle();
        stopChannel(channel);
        channels_.erase(channel);
        freeChannels_.push_back(channel);
    }

    void startChannel(int channel, int samples, std::uint32_t fromByte, bool loop) override {
        settle();
        stopChannel(channel);
        auto c = chunks_.find(samples);
        if (!ok_ || c == chunks_.end() || !c->second) return;
        Channel& ch = channels_[channel];
        ch.samples = samples;
        Mix_Chunk* chunk = c->second;
        if (fromByte > 0 && sizes_[samples] > 0) {
            // Starting inside the buffer: a view into the converted samples from that point on.
            const std::uint64_t frame = 4;  // 16-bit stereo
            std::uint64_t off = std::uint64_t{fromByte} * chunk->alen / sizes_[samples];
            off -= off % frame;
            if (off >= chunk->alen) return;
            ch.view = Mix_QuickLoad_RAW(chunk->abuf + off, static_cast<Uint32>(chunk->alen - off));
            chunk = ch.view;
        }
        if (chunk) Mix_PlayChannel(channel - 1, chunk, loop ? -1 : 0);
    }

    void stopChannel(int channel) override {
        settle();
        auto it = channels_.find(channel);
        if (it == channels_.end()) return;
        if (ok_) Mix_HaltChannel(channel - 1);
        if (it->second.view) Mix_FreeChunk(it->second.view);
        it->second.view = nullptr;
        it->second.samples = 0;
    }

    bool channelPlaying(int channel) override {
        settle();
        auto it = channels_.find(channel);
        return ok_ && it != channels_.end() && it->second.samples && Mix_Playing(channel - 1) != 0;
    }

    void startTrack(const std::string& path, std::uint32_t fromMs, std::uint64_t token, bool loop) override {
        stopTrack();
        open();
        settle();
        if (!ok_) return;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            std::fprintf(stderr, "Mix_LoadMUS %s: %s\n", path.c_str(), Mix_GetError());
            return;
        }
        // A looping file is decoded on from its start within the same mixer buffer: no gap.
        playingTrack.store(loop ? 0 : token);
        if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
            playingTrack.store(0);
            return;
        }
        if (fromMs > 0) Mix_SetMusicPosition(fromMs / 1000.0);
    }

    void stopTrack() override {
        settle();
        playingTrack.store(0);  // a halt is no end of the track
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }

private:
    bool openOutput() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "SDL audio: %s (playing silently)\n", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            std::fprintf(stderr, "Mix_OpenAudio: %s (playing silently)\n", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        Mix_HookMusicFinished(onMusicFinished);
        Mix_AllocateChannels(64);
        channelCount_ = 64;
        return true;
    }

    void settle() {
        if (opening_.joinable()) opening_.join();
    }

    struct Channel {
        int samples = 0;
        Mix_Chunk* view = nullptr;
    };

    Mix_Chunk* convert(const PcmFormat& f, const std::uint8_t* bytes, std::size_t size) {
        if (!ok_ || size == 0) return nullptr;
        // A RIFF image of the samples lets the mixer convert them to its own format.
        std::vector<std::uint8_t> wav(44 + size);
        auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
        auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
        std::memcpy(&wav[0], "RIFF", 4);
        put32(4, static_cast<std::uint32_t>(36 + size));
        std::memcpy(&wav[8], "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, static_cast<std::uint16_t>(f.channels));
        put32(24, static_cast<std::uint32_t>(f.rate));
        put32(28, f.byteRate());
        put16(32, static_cast<std::uint16_t>(f.channels * f.bits / 8));
        put16(34, static_cast<std::uint16_t>(f.bits));
        std::memcpy(&wav[36], "data", 4);
        put32(40, static_cast<std::uint32_t>(size));
        std::memcpy(&wav[44], bytes, size);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) std::fprintf(stderr, "Mix_LoadWAV_RW: %s\n", Mix_GetError());
        return chunk;
    }

    void dropChannelsOf(int samples) {
        for (auto& [id, ch] : channels_) {
            if (ch.samples == samples) stopChannel(id);
        }
    }

    bool tried_ = false;
    bool ok_ = false;  // written by the opening thread, read after settle()
    std::thread opening_;
    int channelCount_ = 0;
    int nextSamples_ = 1;
    int nextChannel_ = 1;
    std::map<int, Mix_Chunk*> chunks_;
    std::map<int, PcmFormat> formats_;
    std::map<int, std::size_t> sizes_;
    std::map<int, Channel> channels_;
    std::vector<int> freeChannels_;
    Mix_Music* music_ = nullptr;
};

}  // namespace

AudioBackend& SdlBackend::audio() {
    static SdlAudio* output = new SdlAudio;  // lives until the process ends, like the mixer
    return *output;
}

}  // namespace host::detail
