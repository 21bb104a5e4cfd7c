// The audio tracks of the game's CD, CD/track02.ogg ... : synthesized tunes (melody, chords, bass
// and drums from a small composer), encoded as Ogg Vorbis, mono 22050 Hz.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "generator.h"
#include "synth.h"

namespace {

using synth::Note;
using synth::Rng;
using synth::Wave;

struct TrackPlan {
    int track;
    const char* use;
    int bpm;
    int root;        // MIDI note of the key
    bool minor;
    double seconds;  // at least this long, ending on a whole bar
    bool drums;
    Wave lead;
    int feel;        // 0 straight eighths, 1 driving, 2 gentle arpeggios
};

// Loops are a minute or more; the title, the all-clear and game over are short, the ending long.
constexpr TrackPlan kPlans[] = {
    {2, "stage 1", 138, 62, false, 62, true, Wave::Pulse, 0},
    {3, "stage 2", 150, 57, true, 62, true, Wave::Square, 1},
    {4, "versus", 160, 59, true, 64, true, Wave::Saw, 1},
    {5, "stage 3", 124, 65, false, 62, true, Wave::Triangle, 2},
    {6, "stage 4", 132, 62, true, 62, true, Wave::Pulse, 0},
    {7, "stage 5", 112, 67, false, 62, true, Wave::Square, 2},
    {8, "network wait", 100, 60, false, 62, false, Wave::Triangle, 2},
    {9, "route map", 120, 64, false, 62, true, Wave::Pulse, 0},
    {10, "cut-scenes", 96, 57, true, 62, false, Wave::Sine, 2},
    {11, "title", 128, 60, false, 15, true, Wave::Pulse, 1},
    {12, "all clear", 120, 67, false, 4, true, Wave::Square, 1},
    {13, "name entry", 116, 65, false, 62, true, Wave::Triangle, 0},
    {14, "continue", 140, 56, true, 62, true, Wave::Saw, 1},
    {15, "ending", 108, 62, false, 136, true, Wave::Pulse, 2},
    {16, "stage 6", 144, 64, true, 62, true, Wave::Square, 1},
    {17, "stage 7", 126, 69, false, 62, true, Wave::Pulse, 0},
    {18, "stage 8", 134, 60, true, 62, true, Wave::Saw, 0},
    {21, "game over", 96, 57, true, 5, false, Wave::Triangle, 2},
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Chord progressions by scale degree, one chord a bar.
constexpr int kProgressions[][4] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 4, 5, 3}, {3, 4, 2, 5}, {0, 6, 5, 4}};
// Rhythms of a two-bar phrase, in eighths (16 in all).
constexpr int kRhythms[][8] = {{2, 2, 1, 1, 2, 4, 2, 2}, {1, 1, 2, 2, 2, 1, 1, 6}, {3, 1, 2, 2, 3, 1, 4, 0},
                               {2, 1, 1, 2, 2, 2, 2, 4}, {4, 2, 2, 3, 1, 2, 2, 0}};

class Composer {
public:
    explicit Composer(const TrackPlan& p) : plan_(p), rng_(static_cast<std::uint32_t>(p.track * 7919)) {
        scale_ = p.minor ? kMinor : kMajor;
        beat_ = 60.0 / p.bpm;
    }

    std::vector<float> compose() {
        const double bar = 4 * beat_;
        int bars = static_cast<int>(std::ceil(plan_.seconds / bar));
        if (plan_.seconds >= 30) bars = (bars + 3) / 4 * 4;  // long tunes end on a whole phrase
        // Two sections, each with its own progression and melody, played A A B A ...
        const int progA = rng_.range(0, 5), progB = (progA + 1 + rng_.range(0, 4)) % 6;
        const auto melodyA = phrase(), melodyA2 = phrase(), melodyB = phrase();
        for (int b = 0; b < bars; b += 2) {
            const int section = (b / 8) % 4 == 2 ? 1 : 0;
            const int* prog = kProgressions[section ? progB : progA];
            // The ending climbs a step each time round, so the long piece keeps moving.
            const int lift = plan_.seconds > 100 ? ((b / 32) % 3) * 2 : 0;
            for (int k = 0; k < 2 && b + k < bars; ++k) {
                const int degree = prog[(b + k) % 4];
                const double t = (b + k) * bar;
                chords(t, degree, lift);
                bass(t, degree, lift);
                if (plan_.drums) drums(t, b + k == bars - 1);
            }
            const auto& m = section ? melodyB : ((b / 2) % 2 ? melodyA2 : melodyA);
            melody(b * bar, m, prog, b, lift);
        }
        const double end = bars * bar;
        if (loops()) {
            // A loop is exactly its bars long: what rings past the end is mixed into the start, so
            // the track joins itself with no fade and no jump when it starts again.
            const auto length = static_cast<std::size_t>(std::lround(end * synth::kRate));
            for (std::size_t i = length; i < buf_.size(); ++i) buf_[i % length] += buf_[i];
            buf_.resize(length);
        } else {
            // A last chord rings out so the piece ends rather than stops.
            for (int i = 0; i < 3; ++i) {
                addNote(Note{end, plan_.seconds < 30 ? 0.6 : 0.2, synth::midiFreq(pitch(2 * i, 0)), 0, 0.12,
                             Wave::Triangle, 0.005, 2, 0.3});
            }
        }
        std::vector<float> out = std::move(buf_);
        synth::normalize(out, 0.8);
        return out;
    }

private:
    // The stage, versus, wait and count-down tunes play over and over; the title, all clear,
    // game over and the ending play once.
    bool loops() const { return plan_.seconds >= 30 && plan_.seconds < 100; }

    struct PhraseNote {
        int step;      // scale step above the key's root
        double start;  // in beats from the phrase start
        double length;
    };

    int pitch(int step, int octave) const {
        const int o = step >= 0 ? step / 7 : (step - 6) / 7;
        return plan_.root + 12 * (o + octave) + scale_[step - 7 * o];
    }

    std::vector<PhraseNote> phrase() {
        std::vector<PhraseNote> notes;
        const int* rhythm = kRhythms[rng_.range(0, 4)];
        double at = 0;
        int step = rng_.range(0, 4);
        for (int i = 0; i < 8 && rhythm[i] > 0; ++i) {
            const double len = rhythm[i] / 2.0;
            notes.push_back({step, at, len});
            at += len;
            int move = rng_.range(-2, 2);
            if (move == 0) move = rng_.range(0, 1) ? 3 : -1;
            step = std::clamp(step + move, -2, 9);
        }
        return notes;
    }

    void addNote(const Note& n) { synth::addNote(buf_, n, rng_); }

    void melody(double t0, const std::vector<PhraseNote>& m, const int* prog, int barIndex, int lift) {
        for (const auto& n : m) {
            // On the first beat of a bar the note leans to the chord: snap to its nearest chord tone.
            int step = n.step + lift;
            const int bar = barIndex + static_cast<int>(n.start / 4);
            const int degree = prog[bar % 4];
            if (std::fmod(n.start, 4.0) == 0) {
                int best = step, bestDist = 99;
                for (int c = degree - 7; c <= degree + 14; ++c) {
                    const int toneOf = ((c - degree) % 7 + 7) % 7;
                    if (toneOf % 2 != 0 || toneOf > 4) continue;  // root, third and fifth only
                    if (std::abs(c - step) < bestDist) {
                        bestDist = std::abs(c - step);
                        best = c;
                    }
                }
                step = best;
            }
            Note note{t0 + n.start * beat_, n.length * beat_ * 0.85, synth::midiFreq(pitch(step, 1)), 0, 0.32,
                      plan_.lead, 0.01, 1.2, 0.06, 0.15, plan_.lead == Wave::Saw ? 0.3 : 0.6};
            addNote(note);
        }
    }

    void chords(double t, int degree, int lift) {
        for (int i = 0; i < 3; ++i) {
            const double f = synth::midiFreq(pitch(degree + 2 * i + lift, 0));
            if (plan_.feel == 2) {
                // Gentle arpeggio of the chord in eighths.
                for (int e = 0; e < 8; ++e) {
                    if (e % 3 != i) continue;
                    addNote(Note{t + e * beat_ / 2, beat_ * 0.45, f * (e >= 4 ? 2 : 1), 0, 0.11, Wave::Triangle, 0.004,
                                 3, 0.05});
                }
            } else {
                addNote(Note{t, 4 * beat_ * 0.95, f, 0, 0.07, Wave::Square, 0.03, 0.4, 0.08, 0, 0.15});
            }
        }
    }

    void bass(double t, int degree, int lift) {
        const double f = synth::midiFreq(pitch(degree + lift, -2));
        const int per = plan_.feel == 1 ? 8 : 4;
        for (int i = 0; i < per; ++i) {
            const double len = 4 * beat_ / per;
            const double mult = (plan_.feel == 0 && i % 2 == 1) ? 2 : 1;  // octave pops
            addNote(Note{t + i * len, len * 0.8, f * mult, 0, 0.3, Wave::Triangle, 0.004, 2, 0.03});
        }
    }

    void drums(double t, bool last) {
        for (int e = 0; e < 8; ++e) {
            const double at = t + e * beat_ / 2;
            if (e == 0 || e == 4 || (plan_.feel == 1 && e == 6)) synth::kick(buf_, at, 0.55, rng_);
            if (e == 2 || e == 6 || (last && e == 7)) synth::snare(buf_, at, 0.4, rng_);
            synth::hat(buf_, at, e % 2 ? 0.18 : 0.28, rng_);
        }
    }

    TrackPlan plan_;
    Rng rng_;
    const int* scale_;
    double beat_;
    std::vector<float> buf_;
};

bool encodeOgg(const std::vector<float>& pcm, const std::string& path, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, synth::kRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min<std::size_t>(4096, pcm.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(pcm.begin() + at, pcm.begin() + at + n, buffer[0]);
            at += n;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}

bool writeTracks(const GeneratorOptions& options) {
    const std::string dir = options.outDir + "/CD";
    std::filesystem::create_directories(dir);
    constexpr std::size_t count = sizeof kPlans / sizeof kPlans[0];
    std::vector<int> ok(count, 0);
    std::vector<std::thread> workers;
    const unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (std::size_t i = w; i < count; i += threads) {
                char name[32];
                std::snprintf(name, sizeof name, "/track%02d.ogg", kPlans[i].track);
                const std::string path = dir + name;
                const std::string temp = path + ".tmp";
                Composer c(kPlans[i]);
                ok[i] = encodeOgg(c.compose(), temp, kPlans[i].track) && std::rename(temp.c_str(), path.c_str()) == 0;
            }
        });
    }
    for (auto& t : workers) t.join();
    for (std::size_t i = 0; i < count; ++i) {
        if (!ok[i]) {
            std::fprintf(stderr, "assetgen: track %d failed\n", kPlans[i].track);
            return false;
        }
    }
    return true;
}

RegisterGenerator registration("music", 60, writeTracks);

}  // namespace
