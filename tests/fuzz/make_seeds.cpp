// Writes the harnesses' seed corpora from the generated files:
//   fuzz_seeds <program dir> <generated sources dir> <out dir>
// <out>/<harness>/ gets inputs in each harness's own layout: the stage maps, slices of the picture
// bank, a short cut of the logo video, the WAVE sounds and the front end's greeting, an options file
// with and without registry values, input scripts of every event kind, and the messages of a
// network round. The registry store's seeds are the files the set-up programs write (tests/fuzz/run), and one
// with lines of the user's own.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "session_search.h"
#include "platform/options.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string outRoot;
int written = 0;

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

void seed(const std::string& harness, const std::string& name, const Bytes& bytes) {
    const fs::path dir = fs::path(outRoot) / harness;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ++written;
}
void seed(const std::string& harness, const std::string& name, const std::string& text) {
    seed(harness, name, Bytes(text.begin(), text.end()));
}

std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void append32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void stageMaps(const fs::path& bin) {
    for (const char* sub : {"MAP", "VS", "COM"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(bin / sub, ec)) {
            Bytes b{static_cast<std::uint8_t>(std::strcmp(sub, "MAP") == 0 ? 0 : 1)};
            const Bytes map = readBytes(e.path());
            b.insert(b.end(), map.begin(), map.end());
            seed("stage_map", std::string(sub) + "-" + e.path().filename().string(), b);
        }
    }
}

// Runs of consecutive small pictures, their offsets counted from the run's first picture.
void pictureBank(const fs::path& bin) {
    const Bytes index = readBytes(bin / "entry.dat");
    std::ifstream pict(bin / "Pict.dat", std::ios::binary);
    const std::size_t records = index.size() / 16;
    constexpr std::size_t kMaxBytes = 48 * 1024, kMaxPictures = 6;
    int seeds = 0;
    for (std::size_t first = 0; first + 1 < records && seeds < 40; first += 23) {
        std::size_t last = first;  // one past the run
        while (last + 1 < records && last - first < kMaxPictures &&
               u32(index, 16 * (last + 1)) - u32(index, 16 * first) <= kMaxBytes) {
            ++last;
        }
        if (last == first) continue;
        const std::uint32_t base = u32(index, 16 * first);
        const std::uint32_t bytes = u32(index, 16 * last) - base;
        Bytes entries(index.begin() + 16 * first, index.begin() + 16 * (last + 1));
        for (std::size_t r = 0; r <= last - first; ++r) put32(entries, 16 * r, u32(entries, 16 * r) - base);
        Bytes b{static_cast<std::uint8_t>(entries.size() & 0xFF), static_cast<std::uint8_t>(entries.size() >> 8)};
        b.insert(b.end(), entries.begin(), entries.end());
        Bytes data(bytes);
        pict.seekg(base);
        pict.read(reinterpret_cast<char*>(data.data()), bytes);
        b.insert(b.end(), data.begin(), data.end());
        seed("picture_bank", "bank-" + std::to_string(first), b);
        ++seeds;
    }
}

// The logo's header with fewer frames (and a smaller picture), over the logo's own first pixels.
void logoVideo(const fs::path& bin) {
    const Bytes video = readBytes(bin / "Quillstone.avi");
    std::size_t at = 0;
    for (int lines = 0; at < video.size() && lines < 2; ++at) lines += video[at] == '\n';
    const Bytes pixels(video.begin() + static_cast<std::ptrdiff_t>(at), video.end());
    struct Cut {
        int w, h, frames, ms;
    };
    for (const Cut c : {Cut{16, 8, 2, 100}, Cut{40, 25, 3, 40}, Cut{1, 1, 1, 1}}) {
        const std::size_t bytes = std::size_t{2} * c.w * c.h * c.frames;
        if (bytes > pixels.size()) continue;
        const std::string head = "ZVID 1\n" + std::to_string(c.w) + " " + std::to_string(c.h) + " " +
                                 std::to_string(c.frames) + " " + std::to_string(c.ms) + "\n";
        Bytes b(head.begin(), head.end());
        b.insert(b.end(), pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
        seed("video", "logo-" + std::to_string(c.w) + "x" + std::to_string(c.h), b);
    }
}

// The game's compiled-in sounds, read back from their generated table, and the front end's greeting.
void waves(const fs::path& bin, const fs::path& generated) {
    seed("wave", "launch.wav", readBytes(bin / "launch.wav"));
    std::ifstream in(generated / "wave_resources.cpp");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::size_t at = s.find("const unsigned char se"); at != std::string::npos;
         at = s.find("const unsigned char se", at + 1)) {
        const std::string name = s.substr(at + 20, 4);
        std::size_t p = s.find('{', at) + 1;
        const std::size_t end = s.find("};", p);
        Bytes b;
        while (p < end) {
            char* stop = nullptr;
            const long v = std::strtol(s.c_str() + p, &stop, 10);
            if (stop == s.c_str() + p) {
                ++p;
                continue;
            }
            b.push_back(static_cast<std::uint8_t>(v));
            p = static_cast<std::size_t>(stop - s.c_str());
        }
        // Seeds stay small: the sound's head and its first samples.
        if (b.size() > 4096) {
            b.resize(4096);
            put32(b, 4, 4096 - 8);
            put32(b, 40, 4096 - 44);
        }
        seed("wave", name, b);
    }
    // The parser's own cases: "data" before "fmt ", an odd chunk with its pad byte.
    Bytes odd{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3, 0,
              'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 130, 126, 128, 'f', 'm', 't', ' ', 16, 0, 0, 0,
              1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0};
    put32(odd, 4, static_cast<std::uint32_t>(odd.size() - 8));
    seed("wave", "odd-chunk-data-first", odd);
}

void optionsFiles() {
    resetOptions();
    Bytes block(sizeof options);
    std::memcpy(block.data(), &options, sizeof options);
    Bytes plain{0};
    plain.insert(plain.end(), block.begin(), block.end());
    seed("options", "defaults", plain);
    Bytes withValues{1};
    for (std::uint32_t v : {1u, 1u, 1u, 0u, 0u, 32u, 37u, 39u, 38u, 40u, 96u, 97u, 99u, 101u, 98u}) append32(withValues, v);
    withValues.insert(withValues.end(), block.begin(), block.end());
    seed("options", "defaults-and-registry", withValues);
    seed("options", "short", Bytes(plain.begin(), plain.begin() + 101));
}

void inputScripts() {
    seed("input_script", "keys", "# start, aim and fire\n0 key 13 down\n2 key 13 up\n10 key 37 down\n14 key 37 up\n"
                                 "20 key 32 down\n21 key 32 up\n30 key 0x1B down\n31 key 27 up\n");
    seed("input_script", "everything", "1 char a\n2 click 160 120\n3 menu 40032\n4 dialog 1\n5 dialog 1000 Player\n"
                                       "6 joy 0 button 3 down\n7 joy 0 axis -32768 32767\n8 joy 1 button 0 up\n"
                                       "9 close\n\n   \t\n12 key 65 down\r\n");
    seed("input_script", "answers", "0 dialog 6\n5 dialog 7\n15 dialog 2\n25 dialog 1\n35 dialog 1\n");
}

// A network round as the joiner sees it: the player joins, the table, the start, keys, a pause.
void netMessages() {
    fillRndtable();
    Bytes b;
    const auto message = [&](std::uint8_t control, const Bytes& body) {
        b.push_back(control);
        b.push_back(static_cast<std::uint8_t>(body.size() & 0xFF));
        b.push_back(static_cast<std::uint8_t>(body.size() >> 8));
        b.insert(b.end(), body.begin(), body.end());
    };
    const auto word = [](const char* w) { return Bytes(w, w + std::strlen(w)); };
    Bytes rnd = word("rnd");
    rnd.resize(8, 0);
    for (std::int16_t v : rndtable) rnd.push_back(static_cast<std::uint8_t>(v & 0xFF)), rnd.push_back(static_cast<std::uint8_t>(v >> 8));
    message(1, rnd);
    message(1, word("start"));
    for (int frame = 1; frame <= 12; ++frame) {
        Bytes data = word("data");
        data.resize(8, 0);
        append32(data, static_cast<std::uint32_t>(frame * 256 + (frame % 3 == 0 ? 1 : frame % 5)));
        message(0, data);
    }
    message(0, word("paused"));
    message(0, word("exitpse"));
    message(2, word("conti"));
    message(6, word("data"));
    seed("net_receive", "round", b);
    b.clear();
    message(1, word("send"));
    message(1, word("OK"));
    message(1, word("end"));
    seed("net_receive", "handshakes", b);
}

// A search for the game's sessions and a session's answer to it.
void searchDatagrams() {
    using namespace host::detail;
    const host::Guid game{0x6D2F1A30, 0x3B7C, 0x11D2, {0x9E, 0x45, 0x00, 0xA0, 0xC9, 0xD3, 0xE8, 0xF1}};
    SearchNonce nonce;
    for (int i = 0; i < 16; ++i) nonce.bytes[i] = static_cast<std::uint8_t>(i * 17 + 3);
    seed("session_search", "search", searchDatagram(nonce, game));
    host::DpSessionDesc desc;
    desc.application = game;
    desc.instance.data1 = 0x12345678;
    desc.maxPlayers = 2;
    desc.currentPlayers = 1;
    std::strcpy(desc.sessionName, "far room");
    seed("session_search", "answer", answerDatagram(nonce, desc));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <program dir> <generated dir> <out dir>\n", argv[0]);
        return 2;
    }
    outRoot = argv[3];
    stageMaps(argv[1]);
    pictureBank(argv[1]);
    logoVideo(argv[1]);
    waves(argv[1], argv[2]);
    optionsFiles();
    inputScripts();
    netMessages();
    searchDatagrams();
    // A store with lines of the user's own that the store keeps as they stand.
    seed("registry", "foreign-lines",
         "before any section\n; comment\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillstone\\Zindle 2\\1.0]\n"
         "\"OPT_SOUND\"=dword:00000001\n\"Blob\"=hex:01,02\n\"Open\"=\"unterminated\n[\n\"Path\"=\"a\\\\b\"\r\n");
    std::printf("%d seeds in %s\n", written, argv[3]);
    return 0;
}
