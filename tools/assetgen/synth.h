// Small synthesizer shared by the sound effects and the music: oscillators, enveloped notes and
// drums rendered into a float buffer at 22050 Hz.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double uniform() { return (next() & 0xFFFFFF) / double(0x1000000); }  // 0..1
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse, Noise };

inline double midiFreq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

inline double oscillate(Wave w, double phase, Rng& rng) {
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Pulse: return p < 0.25 ? 0.7 : -0.7;
    case Wave::Noise: return rng.uniform() * 2 - 1;
    }
    return 0;
}

struct Note {
    double start = 0;     // seconds
    double length = 0.1;  // seconds, before the release
    double freq = 440;
    double freqEnd = 0;   // glides to this over the note when non-zero
    double amp = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double decay = 0;     // exponential decay per second while held
    double release = 0.03;
    double vibrato = 0;   // depth in semitones at 6 Hz
    double lowpass = 1;   // 1 = open, smaller darkens (one-pole)
};

// Adds one note into the buffer (grown as needed).
inline void addNote(std::vector<float>& out, const Note& n, Rng& rng) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>((n.length + n.release) * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0, lp = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double f = n.freq;
        if (n.freqEnd > 0) f = n.freq * std::pow(n.freqEnd / n.freq, std::min(t / n.length, 1.0));
        if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(2 * kPi * 6 * t) / 12.0);
        phase += f / kRate;
        double env = t < n.attack ? t / n.attack : 1.0;
        if (n.decay > 0) env *= std::exp(-n.decay * t);
        if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / n.release);
        double v = oscillate(n.wave, phase, rng);
        lp += n.lowpass * (v - lp);
        out[first + i] += static_cast<float>(lp * env * n.amp);
    }
}

// Drums: a falling sine thump, a noisy snap, a short bright tick.
inline void kick(std::vector<float>& out, double at, double amp, Rng& rng) {
    addNote(out, Note{at, 0.16, 130, 42, amp, Wave::Sine, 0.001, 18, 0.02}, rng);
}
inline void snare(std::vector<float>& out, double at, double amp, Rng& rng) {
    addNote(out, Note{at, 0.12, 1, 0, amp * 0.6, Wave::Noise, 0.001, 22, 0.03, 0, 0.5}, rng);
    addNote(out, Note{at, 0.08, 190, 150, amp * 0.4, Wave::Triangle, 0.001, 25, 0.02}, rng);
}
inline void hat(std::vector<float>& out, double at, double amp, Rng& rng) {
    // Noise minus its own low part: a crude high pass.
    const auto first = static_cast<std::size_t>(at * kRate);
    const std::size_t count = kRate / 20;
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double prev = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = rng.uniform() * 2 - 1;
        const double hp = v - prev;
        prev = v;
        out[first + i] += static_cast<float>(hp * 0.5 * amp * std::exp(-70.0 * i / kRate));
    }
}

// Scales the buffer so that its loudest sample is `peak`.
inline void normalize(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : s) v *= k;
}

}  // namespace synth
