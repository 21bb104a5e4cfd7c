// The 59 sound effects "SE00".."SE58" (effect n is "SE%02d" of n - 1): synthesized, PCM mono
// 22050 Hz 8-bit, written as a table of WAVE resources that the build compiles into the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "generator.h"
#include "resource_table.h"
#include "synth.h"

namespace {

using synth::Note;
using synth::Rng;
using synth::Wave;
using Samples = std::vector<float>;

void tone(Samples& s, Rng& r, double at, double len, double f, double fEnd, double amp, Wave w, double decay = 0,
          double release = 0.02) {
    synth::addNote(s, Note{at, len, f, fEnd, amp, w, 0.003, decay, release}, r);
}

// Notes one after another, `step` seconds apart.
void run(Samples& s, Rng& r, double at, double step, std::initializer_list<int> midi, double amp, Wave w,
         double hold = 0) {
    double t = at;
    for (int m : midi) {
        tone(s, r, t, hold > 0 ? hold : step * 0.9, synth::midiFreq(m), 0, amp, w, 4);
        t += step;
    }
}

// A character's chirp: syllables of a buzzy voice whose pitch rises or falls; each character has
// its own pitch, timbre and contour so that players tell them apart.
Samples voice(int character, int variant) {
    Rng r(1000 + character * 7 + variant);
    Samples s;
    const double base = 170 + 23 * ((character * 5) % 16);  // spread the pitches across the cast
    const Wave waves[] = {Wave::Saw, Wave::Pulse, Wave::Square, Wave::Triangle};
    const Wave w = waves[character % 4];
    const int syllables = 2 + (character + variant) % 3;
    double t = 0;
    for (int i = 0; i < syllables; ++i) {
        const double len = 0.06 + 0.02 * ((character + i) % 3);
        const double up = ((character + variant + i) % 2 == 0) ? 1.35 : 0.75;
        const double f = base * (1 + 0.12 * i * (variant ? -1 : 1)) * (variant == 2 ? 1.2 : 1.0);
        Note n{t, len, f, f * up, 0.6, w, 0.004, 6, 0.025, 0.4, 0.35 + 0.08 * (character % 5)};
        synth::addNote(s, n, r);
        // A second, quieter partial an octave and a fifth up gives each voice its colour.
        n.freq *= 3;
        n.freqEnd *= 3;
        n.amp = 0.15;
        n.wave = Wave::Sine;
        synth::addNote(s, n, r);
        t += len + 0.025;
    }
    return s;
}

// Which character speaks with an effect number, and which of its voices it is.
bool voiceOf(int n, int& character, int& variant) {
    struct V { int n, character, variant; };
    static constexpr V table[] = {
        {13, 0, 0}, {14, 0, 1}, {27, 0, 2}, {28, 1, 0}, {29, 1, 1}, {30, 1, 2}, {31, 2, 0}, {32, 2, 1},
        {33, 3, 0}, {34, 3, 1}, {35, 4, 0}, {36, 4, 1}, {37, 5, 0}, {38, 5, 2}, {39, 6, 0}, {40, 6, 1},
        {41, 7, 0}, {42, 7, 1}, {43, 8, 0}, {44, 8, 1}, {45, 9, 0}, {46, 9, 1}, {47, 10, 0}, {48, 10, 1},
        {49, 11, 0}, {50, 11, 1}, {51, 15, 0}, {52, 15, 1}, {53, 13, 0}, {54, 13, 1}, {55, 14, 0}, {56, 14, 1},
        {57, 12, 0}, {58, 12, 1},
    };
    for (const V& v : table) {
        if (v.n == n) {
            character = v.character;
            variant = v.variant;
            return true;
        }
    }
    return false;
}

Samples effect(int n) {
    int character = 0, variant = 0;
    if (voiceOf(n, character, variant)) return voice(character, variant);
    Rng r(static_cast<std::uint32_t>(n));
    Samples s;
    switch (n) {
    case 1:  // fire: a quick rising zip with a puff
        tone(s, r, 0, 0.11, 260, 980, 0.6, Wave::Square, 8);
        tone(s, r, 0, 0.05, 1, 0, 0.3, Wave::Noise, 30);
        break;
    case 2:  // select
        tone(s, r, 0, 0.06, 1050, 1250, 0.5, Wave::Pulse, 10);
        break;
    case 3:  // wall bounce and count-down tick
        tone(s, r, 0, 0.04, 1900, 1700, 0.6, Wave::Triangle, 40, 0.01);
        break;
    case 4:  // ceiling creak
        tone(s, r, 0, 0.3, 95, 70, 0.5, Wave::Saw, 4, 0.05);
        tone(s, r, 0, 0.3, 1, 0, 0.2, Wave::Noise, 10);
        break;
    case 5:  // pop with a drop: bright pops and a falling tail
        tone(s, r, 0, 0.08, 1300, 500, 0.6, Wave::Sine, 20);
        tone(s, r, 0.06, 0.08, 1500, 600, 0.5, Wave::Sine, 20);
        tone(s, r, 0.12, 0.25, 900, 200, 0.4, Wave::Triangle, 6);
        break;
    case 6:  // hop
        tone(s, r, 0, 0.13, 220, 660, 0.6, Wave::Triangle, 6);
        break;
    case 7:  // one shot left: two warning beeps
        tone(s, r, 0, 0.09, 880, 0, 0.5, Wave::Square, 2);
        tone(s, r, 0.15, 0.09, 880, 0, 0.5, Wave::Square, 2);
        break;
    case 8:  // the ceiling comes down: a heavy thud
        tone(s, r, 0, 0.35, 110, 40, 0.8, Wave::Sine, 7);
        tone(s, r, 0, 0.15, 1, 0, 0.4, Wave::Noise, 20);
        break;
    case 9:  // pop
        tone(s, r, 0, 0.09, 1200, 350, 0.7, Wave::Sine, 18);
        tone(s, r, 0, 0.02, 1, 0, 0.3, Wave::Noise, 80);
        break;
    case 10:  // dropped bubbles land: a patter of ticks
        for (int i = 0; i < 6; ++i) tone(s, r, 0.05 * i, 0.03, 700 + 90 * r.range(0, 6), 0, 0.5 - 0.05 * i, Wave::Triangle, 40);
        break;
    case 11:  // confirm
        run(s, r, 0, 0.07, {79, 86}, 0.5, Wave::Square);
        break;
    case 12:  // start
        run(s, r, 0, 0.08, {72, 76, 79, 84}, 0.5, Wave::Pulse);
        break;
    case 15:  // footstep
        tone(s, r, 0, 0.04, 1, 0, 0.5, Wave::Noise, 40, 0.01);
        tone(s, r, 0, 0.04, 140, 90, 0.5, Wave::Sine, 30, 0.01);
        break;
    case 16:  // sparkle
        for (int i = 0; i < 5; ++i) tone(s, r, 0.04 * i, 0.05, synth::midiFreq(88 + 2 * i), 0, 0.35, Wave::Sine, 20);
        break;
    case 17:  // the bubbles reached the line: a crashing buzz
        tone(s, r, 0, 0.35, 220, 70, 0.6, Wave::Saw, 3, 0.05);
        tone(s, r, 0, 0.2, 1, 0, 0.4, Wave::Noise, 10);
        break;
    case 18:  // launcher turn: a tiny click, short enough to sound every frame
        tone(s, r, 0, 0.018, 1500, 1300, 0.5, Wave::Square, 60, 0.005);
        break;
    case 19:  // a character lands hard
        tone(s, r, 0, 0.25, 90, 45, 0.8, Wave::Sine, 9);
        tone(s, r, 0, 0.3, 1, 0, 0.5, Wave::Noise, 9, 0.05);
        break;
    case 20:  // READY: the letters come in with a chime
        run(s, r, 0, 0.06, {84, 88, 91}, 0.4, Wave::Sine, 0.18);
        break;
    case 21:  // the letters burst
        tone(s, r, 0, 0.25, 1, 0, 0.6, Wave::Noise, 8, 0.05);
        tone(s, r, 0, 0.25, 300, 1200, 0.4, Wave::Square, 5);
        break;
    case 22:  // a round missed: a falling line
        run(s, r, 0, 0.16, {67, 63, 60, 55}, 0.5, Wave::Saw);
        tone(s, r, 0.64, 0.35, 196, 150, 0.5, Wave::Saw, 3, 0.1);
        break;
    case 23:  // star erase and vanish: a glittering glide
        tone(s, r, 0, 0.3, 1800, 3600, 0.35, Wave::Sine, 5);
        tone(s, r, 0.03, 0.3, 2400, 4200, 0.25, Wave::Triangle, 6);
        break;
    case 24:  // the piercing bubble's buzz (looped)
        tone(s, r, 0, 0.5, 160, 0, 0.45, Wave::Saw, 0, 0.001);
        tone(s, r, 0, 0.5, 163, 0, 0.3, Wave::Pulse, 0, 0.001);
        break;
    case 25:  // the battleship alarm: a two-tone siren
        for (int i = 0; i < 4; ++i) {
            tone(s, r, 0.3 * i, 0.14, 660, 0, 0.5, Wave::Square, 0, 0.01);
            tone(s, r, 0.3 * i + 0.15, 0.14, 880, 0, 0.5, Wave::Square, 0, 0.01);
        }
        break;
    case 26:  // stage clear fanfare
        run(s, r, 0, 0.09, {67, 72, 76, 79, 84}, 0.45, Wave::Pulse);
        tone(s, r, 0.45, 0.5, synth::midiFreq(88), 0, 0.45, Wave::Pulse, 2, 0.15);
        tone(s, r, 0.45, 0.5, synth::midiFreq(76), 0, 0.3, Wave::Square, 2, 0.15);
        break;
    case 59: {  // the opening jingle: a little tune over a bass
        const int melody[] = {72, 74, 76, 79, 76, 79, 84, 83, 81, 79, 84};
        const double beats[] = {1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 4};
        const double beat = 0.16;
        double t = 0;
        for (int i = 0; i < 11; ++i) {
            tone(s, r, t, beat * beats[i] * 0.9, synth::midiFreq(melody[i]), 0, 0.45, Wave::Pulse, 1.5, 0.04);
            t += beat * beats[i];
        }
        const int bass[] = {48, 55, 53, 55, 48};
        for (int i = 0; i < 5; ++i) tone(s, r, i * beat * 3.2, beat * 3, synth::midiFreq(bass[i]), 0, 0.4, Wave::Triangle, 1);
        break;
    }
    default:
        tone(s, r, 0, 0.08, 600, 0, 0.5, Wave::Sine, 10);
        break;
    }
    return s;
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The loudness every effect of a class is brought to: the RMS of its samples, in full scale.
constexpr double kEffectRms = 0.20;
constexpr double kVoiceRms = 0.20;
constexpr double kPeak = 0.97;

double rmsOf(const Samples& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// Brings a sound to the class's loudness: a gain, and where its peaks would pass full scale a soft
// limiter on them (searched by halving, so the level lands within a fraction of a decibel). Then
// a 3 ms fade ends it on a zero sample, so no effect stops with a click.
Samples levelled(Samples s, double targetRms) {
    synth::normalize(s, 1.0);
    const auto shaped = [&](double gain) {
        Samples out(s);
        for (float& v : out) {
            const double x = v * gain;
            const double knee = 0.6 * kPeak;
            const double a = std::fabs(x);
            const double y = a <= knee ? a : knee + (kPeak - knee) * std::tanh((a - knee) / (kPeak - knee));
            v = static_cast<float>(x < 0 ? -y : y);
        }
        return out;
    };
    double lo = 0.01, hi = 64;
    for (int i = 0; i < 40; ++i) {
        const double mid = std::sqrt(lo * hi);
        (rmsOf(shaped(mid)) < targetRms ? lo : hi) = mid;
    }
    Samples out = shaped(lo);
    const std::size_t fade = std::min<std::size_t>(out.size(), synth::kRate * 3 / 1000);
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(double(i) / fade);
    return out;
}

// A RIFF image: "fmt " of 16 bytes then "data", 8-bit unsigned samples.
std::vector<std::uint8_t> waveFile(const Samples& s) {
    std::vector<std::uint8_t> pcm;
    pcm.reserve(s.size());
    for (float v : s) pcm.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f) + 128));
    std::vector<std::uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + pcm.size() + (pcm.size() & 1)));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, synth::kRate);
    put32(b, synth::kRate);
    put16(b, 1);
    put16(b, 8);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, static_cast<std::uint32_t>(pcm.size()));
    b.insert(b.end(), pcm.begin(), pcm.end());
    if (pcm.size() & 1) b.push_back(0);
    return b;
}

// Writes wave_resources.cpp: one byte table per sound and the resource table that names them.
// It runs only when asked for by name: the build compiles its output into the game.
bool writeWaveResources(const GeneratorOptions& options) {
    if (options.only != "wave-resources") return true;
    std::vector<TableResource> waves;
    char name[8];
    for (int i = 0; i < 59; ++i) {
        int character = 0, variant = 0;
        const bool isVoice = voiceOf(i + 1, character, variant);
        std::snprintf(name, sizeof name, "SE%02d", i);
        waves.push_back({"WAVE", name, waveFile(levelled(effect(i + 1), isVoice ? kVoiceRms : kEffectRms))});
    }
    return writeResourceTable(options.outDir + "/wave_resources.cpp", "the WAVE sounds", "resources/wave_resources.h",
                              "registerWaveResources", waves);
}

RegisterGenerator registration("wave-resources", 50, writeWaveResources);

}  // namespace
