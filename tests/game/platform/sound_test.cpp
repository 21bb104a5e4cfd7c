/*
 * Tests sound effects from the bytes of a WAVE resource up to the voice a character speaks. Images
 * built by riff() and fmt() go straight to parseWaveData, or through the Sound fixture's addWave
 * into the resource table that the effects load from. Results are read back from globals
 * (soundEffects, lastSound), from the trace lines tap() collects and from the beep count. Sound
 * numbers run one ahead of both the resource name and the table index: playSound(5) loads SE04
 * into soundEffects[4].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "beep_hooks.h"
#include "host/clock.h"
#include "host/resources.h"
#include "platform/clock.h"
#include "platform/game_state.h"
#include "platform/sound.h"
#include "play/player.h"
#include "resources/wave_resources.h"
#include "trace.h"

namespace {

// Kept at file level because tap() is a plain function with no object to store lines in; SetUp
// empties it so that one test's lines never count in the next.
std::vector<std::string> traced;
void tap(const std::string& line) { traced.push_back(line); }

// A RIFF image from chunks; a chunk's declared size may differ from what it holds.
struct Chunk {
    std::string id;
    std::vector<std::uint8_t> body;
    // -1 writes the body's real size. Any value from 0 up is written as it stands, and the chunk
    // then gets no pad byte: {"data", samples(10), 5000} claims 5000 bytes and holds 10.
    long declared = -1;
};
// Puts the chunks behind the 12-byte header in the order given. The RIFF size stays zero until the
// end, when the total is known; a riffSize from 0 up replaces the true figure.
std::vector<std::uint8_t> riff(const std::vector<Chunk>& chunks, long riffSize = -1) {
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // RIFF numbers are stored low byte first: 22050 (0x5622) goes out as 22 56 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (const auto& c : chunks) {
        out.insert(out.end(), c.id.begin(), c.id.end());
        put32(static_cast<std::uint32_t>(c.declared >= 0 ? c.declared : static_cast<long>(c.body.size())));
        out.insert(out.end(), c.body.begin(), c.body.end());
        // Chunks start at even offsets, so an odd body is followed by a byte its size does not
        // count: samples(3) is declared as 3 and takes 4.
        if (c.body.size() % 2 && c.declared < 0) out.push_back(0);
    }
    // The size leaves out the first 8 bytes, the RIFF tag and the size itself. A 16-byte format
    // and 10 data bytes make 12 + 24 + 18 = 54 bytes, so 46 is written.
    const std::uint32_t size = static_cast<std::uint32_t>(riffSize >= 0 ? riffSize : static_cast<long>(out.size() - 8));
    std::memcpy(&out[4], &size, 4);
    return out;
}
// Mono, 8 bits, 22050 Hz: one byte is one sample and 22050 bytes last a second, which the timing
// checks below count on. A smaller size cuts the structure short, a larger one is filled up with
// zeros.
std::vector<std::uint8_t> fmt(std::size_t bytes = 16, std::uint16_t tag = 1) {
    const host::WaveFormat f{tag, 1, 22050, 22050, 1, 8};
    std::vector<std::uint8_t> b(bytes, 0);
    std::memcpy(b.data(), &f, std::min(bytes, sizeof f));
    return b;
}
// 0x90 is neither 8-bit silence (0x80) nor the zero of a pad byte, so a parser that points at the
// wrong place is noticed.
std::vector<std::uint8_t> samples(std::size_t n) { return std::vector<std::uint8_t>(n, 0x90); }

struct Sound : ::testing::Test {
    void SetUp() override {
        registerWaveResources();  // the program's own sounds first, so the test's lie over them
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(initDirectSound(), 1);
        soundOn = 1;
        traced.clear();
        host::detail::setTraceTap(tap);
    }
    void TearDown() override {
        host::detail::setTraceTap(nullptr);
        // Each table is withdrawn by the address it was added under, while the fixture still owns
        // the memory.
        for (const auto& t : tables) host::removeResources(t.data());
        clearSoundEffects();
        releaseDirectSound();  // before the backend goes at the end of the program
        soundOn = 0;
    }
    // Lays a resource over the program's own for the test.
    void addWave(const char* name, std::vector<std::uint8_t> image) {
        // The entry holds a raw pointer to the bytes, so the fixture must own them. When images
        // grows, its inner vectors are moved and keep their heap blocks, so pointers handed out
        // earlier stay good; the same goes for tables.
        images.push_back(std::move(image));
        tables.push_back({host::ResourceEntry{"WAVE", name, images.back().data(), images.back().size()}});
        host::addResources(tables.back().data(), 1);
    }
    std::vector<std::string> linesOf(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& l : traced) {
            // The added space makes the kind match as a whole first word, and rfind from position
            // 0 tests the start of the line only.
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l);
        }
        return out;
    }
    static bool playing(host::SoundBuffer& b) {
        // Starts as None, so a status call that writes nothing counts as not playing.
        host::DsStatus s = host::DsStatus::None;
        b.getStatus(&s);
        return any(s & host::DsStatus::DSBSTATUS_PLAYING);
    }

    std::vector<std::vector<std::uint8_t>> images;
    std::vector<std::vector<host::ResourceEntry>> tables;
};

}  // namespace

TEST_F(Sound, FivePlaysUseFourBuffersThenRestartTheFirst) {
    addWave("SE04", riff({{"fmt ", fmt()}, {"data", samples(22050)}}));  // one second
    // Each play takes the next idle buffer, 0 to 3. The sample lasts a second, so all four are
    // still sounding when the fifth play comes.
    for (int i = 0; i < 4; ++i) playSound(5);
    SoundObject* o = soundEffects[4];
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->bufferCount, 4);
    EXPECT_EQ(o->currentIndex, 3);
    for (auto& b : o->buffers) EXPECT_TRUE(playing(*b));
    // Gives the positions time to part. After 100 ms an untouched buffer is about 2205 bytes in:
    // buffer 1 must be past 1984 (90 ms), while the restarted buffer 0 must be below 441 (20 ms).
    const std::uint64_t later = host::millis() + 100;
    while (host::millis() < later) {
    }
    playSound(5);
    EXPECT_EQ(o->currentIndex, 0);
    std::uint32_t first = 0, second = 0;
    o->buffers[0]->getCurrentPosition(&first, nullptr);
    o->buffers[1]->getCurrentPosition(&second, nullptr);
    EXPECT_LT(first, 22050u * 20 / 1000);  // started again
    EXPECT_GT(second, 22050u * 90 / 1000);
    for (auto& b : o->buffers) EXPECT_TRUE(playing(*b));
    EXPECT_EQ(linesOf("sound"), std::vector<std::string>(5, "sound 5"));
    EXPECT_TRUE(isSoundPlaying(5));
    EXPECT_EQ(lastSound, 5);
}

TEST_F(Sound, SoundOffLoadsAndPlaysNothing) {
    // Empties the slot first; an effect loaded earlier would leave soundEffects[4] set whatever
    // playSound does.
    freeSound(5);
    soundOn = 0;
    playSound(5);
    playSoundLoop(5);
    // The number is noted even with sound off, and the CharacterVoice test relies on that.
    EXPECT_EQ(lastSound, 5);
    EXPECT_EQ(soundEffects[4], nullptr);
    EXPECT_TRUE(linesOf("sound").empty());
    EXPECT_FALSE(isSoundPlaying(5));
}

TEST_F(Sound, EffectsThatCannotBeMadeBeepEachTimeAndStayEmpty) {
    addWave("SE10", riff({{"fmt ", fmt(16, 3)}, {"data", samples(100)}}));  // not PCM: no buffer
    struct Case { int n; bool box; };
    // Sounds 60 and 80 have no resource, as the effects end at SE58. Sound 11 does find SE10, but
    // with a format that is refused, and only that failure shows a message box.
    const Case cases[] = {{60, false}, {80, false}, {11, true}};
    for (const auto& c : cases) {
        traced.clear();
        const int before = host::detail::beepCount();
        // Played twice because a failure is not remembered: the slot stays null, so the second
        // play tries to load again and beeps again.
        playSound(c.n);
        playSound(c.n);
        EXPECT_EQ(host::detail::beepCount() - before, 2) << c.n;
        EXPECT_EQ(soundEffects[c.n - 1], nullptr) << c.n;
        EXPECT_EQ(linesOf("box").size(), c.box ? 2u : 0u) << c.n;
        if (c.box && !linesOf("box").empty()) {
            EXPECT_EQ(linesOf("box")[0], "box \"zd\" \"error\"");
        }
        EXPECT_FALSE(isSoundPlaying(c.n));
    }
    // Numbers off the table do nothing at all.
    const int before = host::detail::beepCount();
    // 80 still beeped above, so 81 is the first number past the table's end.
    playSound(0);
    playSound(81);
    loadSound(-3);
    EXPECT_EQ(host::detail::beepCount(), before);
}

TEST_F(Sound, LoopedPlayOnlyForASingleBuffer) {
    addWave("SE23", riff({{"fmt ", fmt()}, {"data", samples(2205)}}));
    playSoundLoop(24);  // four buffers: refused, as the game has always had it
    EXPECT_FALSE(isSoundPlaying(24));
    // Made directly with one buffer, since playSoundLoop works on the four-buffer effect. It is
    // not in soundEffects, so the test must destroy it itself.
    SoundObject* single = createSoundObject(directSound.get(), "SE23", 1);
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(playSoundObject(single, host::DsPlay::DSBPLAY_LOOPING));
    EXPECT_EQ(getFreeSoundBuffer(single), nullptr);  // a playing single buffer is not restarted
    EXPECT_TRUE(stopSoundObject(single));
    EXPECT_NE(getFreeSoundBuffer(single), nullptr);
    destroySoundObject(single);
}

TEST(WaveParser, ChunksAreBoundedAndOnlyPcmIsTaken) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
        bool ok;
        std::uint32_t size;
    };
    // Drops the tail but leaves the sizes in the headers as they were, as in a file that was cut
    // off.
    auto cut = [](std::vector<std::uint8_t> v, std::size_t n) {
        v.resize(n);
        return v;
    };
    // Some cases in numbers. "truncated data" is 12 + 24 + 8 + 100 = 144 bytes cut to 60, which
    // leaves 16 of the 100 samples. "data outside the RIFF size" declares 4 + 24, just WAVE and
    // the format chunk, so the RIFF ends at offset 36, where the data chunk begins. A RIFF size of
    // 100000 is accepted because the resource's own length is the limit then.
    const std::vector<Case> cases = {
        {"plain", riff({{"fmt ", fmt()}, {"data", samples(10)}}), true, 10},
        {"format of 14 bytes", riff({{"fmt ", fmt(14)}, {"data", samples(10)}}), false, 0},
        {"not PCM", riff({{"fmt ", fmt(16, 2)}, {"data", samples(10)}}), false, 0},
        {"odd chunk and its pad byte", riff({{"LIST", samples(3)}, {"fmt ", fmt()}, {"data", samples(7)}}), true, 7},
        {"data before format", riff({{"data", samples(12)}, {"fmt ", fmt(18)}}), true, 12},
        {"truncated data", cut(riff({{"fmt ", fmt()}, {"data", samples(100)}}), 60), false, 0},
        {"data longer than it says", riff({{"fmt ", fmt()}, {"data", samples(10), 5000}}), false, 0},
        {"RIFF size beyond the resource", riff({{"fmt ", fmt()}, {"data", samples(10)}}, 100000), true, 10},
        {"data outside the RIFF size", riff({{"fmt ", fmt()}, {"data", samples(10)}}, 4 + 24), false, 0},
        {"no format", riff({{"data", samples(10)}}), false, 0},
        {"not RIFF", cut(riff({{"fmt ", fmt()}}), 8), false, 0},
    };
    for (const auto& c : cases) {
        host::WaveFormat f{};
        const std::uint8_t* s = nullptr;
        std::uint32_t size = 0;
        EXPECT_EQ(parseWaveData(c.image.data(), c.image.size(), &f, &s, &size), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(f.samplesPerSec, 22050u) << c.what;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s[0], 0x90) << c.what;
        // The samples are not copied: s points into the image, so their end must lie within it.
        EXPECT_LE(s + size, c.image.data() + c.image.size()) << c.what;
    }
    // Only the size asked for: the format chunk is not needed.
    const auto onlyData = riff({{"data", samples(10)}});
    std::uint32_t size = 0;
    EXPECT_TRUE(parseWaveData(onlyData.data(), onlyData.size(), nullptr, nullptr, &size));
    EXPECT_EQ(size, 10u);
}

TEST(WaveResources, AllFiftyNineEffectsParse) {
    char name[8];
    for (int i = 0; i < 59; ++i) {
        std::snprintf(name, sizeof name, "SE%02d", i);
        host::WaveFormat f{};
        const std::uint8_t* s = nullptr;
        std::uint32_t size = 0;
        ASSERT_TRUE(findWaveResource(name, &f, &s, &size)) << name;
        EXPECT_EQ(f.formatTag, host::WAVE_FORMAT_PCM) << name;
        EXPECT_EQ(f.channels, 1) << name;
        EXPECT_EQ(f.samplesPerSec, 22050u) << name;
        EXPECT_EQ(f.bitsPerSample, 8) << name;
        // The bounds are about 9 ms and 4 seconds of sound.
        EXPECT_GT(size, 200u) << name;
        EXPECT_LT(size, 22050u * 4) << name;
    }
    // The launcher's turn sounds every frame (80 ms), so it must be over within one.
    std::uint32_t turn = 0;
    ASSERT_TRUE(findWaveResource("SE17", nullptr, nullptr, &turn));
    // 80 ms is 1764 bytes.
    EXPECT_LT(turn, 22050u * 80 / 1000);
    EXPECT_FALSE(findWaveResource("SE59", nullptr, nullptr, nullptr));
}

// The effects, and the character voices, each sound about as loud as the rest of their class
// (RMS within 3 dB of the class's middle), and every one ends on a zero sample, so none clicks.
TEST(WaveResources, EffectsAndVoicesAreLevelledAndEndOnZero) {
    std::vector<double> effects, voices;
    char name[8];
    for (int n = 1; n <= 59; ++n) {
        std::snprintf(name, sizeof name, "SE%02d", n - 1);
        const std::uint8_t* s = nullptr;
        std::uint32_t size = 0;
        ASSERT_TRUE(findWaveResource(name, nullptr, &s, &size)) << name;
        double sum = 0;
        // 8-bit WAVE samples are unsigned with silence at 128, so that is taken off before
        // squaring.
        for (std::uint32_t i = 0; i < size; ++i) sum += (s[i] - 128.0) * (s[i] - 128.0);
        // The factor is 10, not 20, because the mean is still squared; 0 dB would be a constant
        // swing of 127.
        const double db = 10 * std::log10(sum / size / (127.0 * 127.0));
        // 13, 14 and 27 to 58 make 2 + 32 = 34 voices, the count checked at the end; the other 25
        // sounds are effects.
        const bool voice = n == 13 || n == 14 || (n >= 27 && n <= 58);
        (voice ? voices : effects).push_back(db);
        EXPECT_EQ(s[size - 1], 128) << name << " ends on " << int(s[size - 1]);
    }
    for (auto* cls : {&effects, &voices}) {
        std::vector<double> v = *cls;
        std::sort(v.begin(), v.end());
        // Halfway between the loudest and the quietest, not the median, so the two limits together
        // allow a spread of 6 dB: -20 and -14 give -17 and just pass.
        const double middle = (v.front() + v.back()) / 2;
        EXPECT_LE(v.back() - middle, 3.0) << "spread " << v.back() - v.front() << " dB";
        EXPECT_GE(v.front() - middle, -3.0) << "spread " << v.back() - v.front() << " dB";
    }
    EXPECT_EQ(voices.size(), 34u);
}

TEST(CharacterVoice, EveryCharacterAndEvent) {
    // 0 stands for no sound. A positive number is expected in lastSound, played at once; a
    // negative one in the player's soundId, left for a later frame.
    struct Cell { int first, second; };
    const Cell table[16][3] = {
        {{13, 14}, {14, 0}, {27, 0}}, {{28, 29}, {29, 0}, {30, 0}}, {{31, 32}, {}, {}}, {{33, 34}, {}, {}},
        {{35, 36}, {}, {}},           {{37, 0}, {}, {-38, 0}},      {{39, 0}, {}, {}},  {{41, 42}, {}, {}},
        {{43, 44}, {}, {}},           {{45, 0}, {}, {}},            {{47, 48}, {}, {}}, {{49, 50}, {}, {}},
        {{57, 58}, {}, {}},           {{53, 54}, {}, {}},           {{55, 56}, {}, {}}, {{51, 52}, {}, {}},
    };
    soundOn = 0;  // the choice shows in lastSound; nothing needs to sound
    // playCharacterVoice is given only the event and speaks for the current player, so player 1 is
    // made current and players[1] set up.
    currentPlayer = 1;
    for (int ch = 0; ch < 16; ++ch) {
        players[1].character = static_cast<std::int16_t>(ch);
        for (int ev = 0; ev < 3; ++ev) {
            const Cell c = table[ch][ev];
            std::set<int> heard;
            // A cell with two voices may give either, so the call is repeated and both must turn
            // up within 40 tries, with no others.
            for (int i = 0; i < 40; ++i) {
                // Both are cleared before each try, or a try that chose nothing would count the
                // voice of the one before.
                lastSound = 0;
                players[1].soundId = 0;
                playCharacterVoice(ev);
                if (lastSound) heard.insert(lastSound);
                if (players[1].soundId) heard.insert(-players[1].soundId);
            }
            std::set<int> want;
            if (c.first) want.insert(c.first);
            if (c.second) want.insert(c.second);
            EXPECT_EQ(heard, want) << "character " << ch << " event " << ev;
        }
    }
    // Character 5's late voice comes four frames on.
    players[1].character = 5;
    players[1].frameCount = 100;
    playCharacterVoice(2);
    EXPECT_EQ(players[1].soundFrame, 104);
    // Characters run from 0 to 15; these are the nearest numbers outside.
    for (int ch : {-1, 16}) {
        players[1].character = static_cast<std::int16_t>(ch);
        lastSound = 0;
        playCharacterVoice(0);
        EXPECT_EQ(lastSound, 0);
    }
    players[1].character = 0;
    // Events run from 0 to 2. lastSound is still 0 from the loop above.
    playCharacterVoice(3);
    EXPECT_EQ(lastSound, 0);
    currentPlayer = 0;
}
