// A second machine for testing network play: it hosts or joins a session of the game over host/'s
// DirectPlay layer and plays the game's protocol with random input, honestly or mixing in one kind
// of bad message. It keeps no game of its own: it answers the handshakes, sends a key for every
// frame the game asks for, and takes a long silence of the game's keys for the next round.
//
//   netpeer --role host|join [--address HOST:PORT] [--mode MODE] [--seconds N] [--seed N]
//           [--session NAME] [--report FILE]
//
// Modes:
//   honest          only what a playing machine sends
//   negative-table  tables of negative entries (as host; as joiner unasked tables beside the keys)
//   short, long     "rnd" and "data" one size too short or too long, beside every key
//   bad-codes       keys with input codes 6..10 and 72..255, beside every key
//   past-frames     keys for frames already played, for frame 0 and below, beside every key
//   far-future      keys for frames beyond the game's window, beside every key
//   flood           once in the first round: 20000 far-future keys and 200 messages of 545 to
//                   60000 bytes
//   oversized       a message of 545 to 60000 bytes beside every key
//   third-player    a second connection and a second player try to join the session; both must be
//                   refused
//   silent          plays its first 200 frames, then stays in the session and sends nothing more
//   pausing         once its first 100 frames are played, pauses for good: "paused" every 80 ms
//   stray-table     a valid 520-byte "rnd" of another table beside every key, in the middle of play
// The run ends when the game leaves the session, after the end handshake, or after --seconds
// (default 60); the report file gets one line saying how.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/dplay.h"

namespace {

using host::DpId;
using host::DpResult;
using Clock = std::chrono::steady_clock;

// The game's application id: {6D2F1A30-3B7C-11D2-9E45-00A0C9D3E8F1}.
const host::Guid kApplication{0x6D2F1A30, 0x3B7C, 0x11D2, {0x9E, 0x45, 0x00, 0xA0, 0xC9, 0xD3, 0xE8, 0xF1}};
constexpr int kHeadKeys = 3;
constexpr auto kResend = std::chrono::milliseconds(800);
// No key of the game for this long: its round has ended.
constexpr auto kRoundSilence = std::chrono::milliseconds(400);

struct Options {
    bool host = false;
    std::string address = "127.0.0.1:28711";
    std::string mode = "honest";
    int seconds = 60;
    unsigned seed = 1;
    std::string session = "netpeer";
    std::string report;
};

std::vector<std::uint8_t> word(const char* w) { return {w, w + std::strlen(w)}; }

std::vector<std::uint8_t> withPayload(const char* w, const void* payload, std::size_t n) {
    std::vector<std::uint8_t> m(8 + n, 0);
    std::memcpy(m.data(), w, std::strlen(w));
    std::memcpy(m.data() + 8, payload, n);
    return m;
}

std::vector<std::uint8_t> keyMessage(std::int32_t keyWord) { return withPayload("data", &keyWord, 4); }

bool is(const std::vector<std::uint8_t>& m, const char* w) {
    const std::size_t n = std::strlen(w);
    return m.size() >= n && std::memcmp(m.data(), w, n) == 0;
}

std::uint32_t u32At(const std::vector<std::uint8_t>& m, std::size_t at) {
    std::uint32_t v = 0;
    if (m.size() >= at + 4) std::memcpy(&v, m.data() + at, 4);
    return v;
}

class Peer {
public:
    explicit Peer(const Options& o) : o_(o), random_(o.seed) {}

    int run() {
        if (!openSession()) return finish("no session", 1);
        const auto end = Clock::now() + std::chrono::seconds(o_.seconds);
        while (Clock::now() < end) {
            event_.waitFor(2);
            if (mute_) {
                // Still in the session, but nothing of what the game says is answered.
                std::vector<std::uint8_t> m;
                DpId from = 0;
                while (receive(m, from))
                    if (from == host::DPID_SYSMSG && !systemMessage(m)) return finish("the game left", 0);
                if (o_.mode == "pausing" && Clock::now() - lastSend_ >= std::chrono::milliseconds(80)) {
                    send(word("paused"));
                    lastSend_ = Clock::now();
                }
                continue;
            }
            std::vector<std::uint8_t> m;
            DpId from = 0;
            while (receive(m, from)) {
                if (from == host::DPID_SYSMSG) {
                    if (!systemMessage(m)) return finish("the game left", 0);
                    continue;
                }
                if (from != game_) continue;
                if (!gameMessage(m)) return finish("end handshake", 0);
            }
            tick();
        }
        dp_->close();
        return finish("time up", 0);
    }

private:
    enum class Phase { WaitGame, Table, Start, Round };

    bool openSession() {
        if (host::createDirectPlay(&dp_) != DpResult::DP_OK) return false;
        dp_->initializeConnection({o_.address.begin(), o_.address.end()}, 0);
        host::DpSessionDesc d;
        d.size = host::kDpSessionDescSize;
        d.application = kApplication;
        d.maxPlayers = 2;
        std::strncpy(d.sessionName, o_.session.c_str(), sizeof d.sessionName - 1);
        // The game may still be starting: a join keeps trying for a while.
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            const DpResult r = dp_->open(d, o_.host ? host::DpOpen::DPOPEN_CREATE : host::DpOpen::DPOPEN_JOIN);
            if (r == DpResult::DP_OK) break;
            if (o_.host || Clock::now() > giveUp) return false;
        }
        if (dp_->createPlayer(&own_, {"netpeer", ""}, &event_, nullptr, 0, host::DpPlayerFlags::None) != DpResult::DP_OK)
            return false;
        if (!o_.host) findGame();
        phase_ = Phase::WaitGame;
        return true;
    }

    void findGame() {
        dp_->enumPlayers(nullptr, [this](DpId id, std::uint32_t, const host::DpName&, std::uint32_t) {
            if (id != own_) game_ = id;
            return game_ == 0;
        }, 0);
    }

    void tryThirdPlayer() {
        thirdTried_ = true;
        std::unique_ptr<host::DirectPlay> third;
        host::createDirectPlay(&third);
        third->initializeConnection({o_.address.begin(), o_.address.end()}, 0);
        host::DpSessionDesc d;
        d.size = host::kDpSessionDescSize;
        d.application = kApplication;
        const DpResult joined = third->open(d, host::DpOpen::DPOPEN_JOIN);
        third->close();
        DpId extra = 0;
        const DpResult created = dp_->createPlayer(&extra, {"third", ""}, nullptr, nullptr, 0, host::DpPlayerFlags::None);
        thirdRefused_ = joined != DpResult::DP_OK && created != DpResult::DP_OK;
        thirdResults_ = std::string(" (third connection ") + host::dpResultName(joined) + ", second player " +
                        host::dpResultName(created) + ")";
    }

    bool receive(std::vector<std::uint8_t>& m, DpId& from) {
        std::uint8_t buffer[1024];
        std::uint32_t size = sizeof buffer;
        DpId to = 0;
        if (dp_->receive(&from, &to, host::DpReceive::DPRECEIVE_ALL, buffer, &size) != DpResult::DP_OK) return false;
        m.assign(buffer, buffer + size);
        return true;
    }

    void send(const std::vector<std::uint8_t>& m) {
        if (game_ == 0) return;
        dp_->send(own_, game_, host::DpSend::DPSEND_GUARANTEED, m.data(), static_cast<std::uint32_t>(m.size()));
    }

    // False when the game's player is gone.
    bool systemMessage(const std::vector<std::uint8_t>& m) {
        const std::uint32_t type = u32At(m, 0);
        const DpId id = u32At(m, 8);
        if (type == host::DPSYS_CREATEPLAYERORGROUP && id != own_ && game_ == 0) game_ = id;
        if (type == host::DPSYS_DESTROYPLAYERORGROUP && id == game_) return false;
        return type != host::DPSYS_SESSIONLOST;
    }

    // False once the end handshake is done.
    bool gameMessage(const std::vector<std::uint8_t>& m) {
        if (is(m, "end")) {
            send(word("end"));
            return false;
        }
        if (o_.host) {
            if (phase_ == Phase::Table && is(m, "send")) {
                phase_ = Phase::Start;
                send(word("start"));
                lastSend_ = Clock::now();
            } else if (phase_ == Phase::Start && is(m, "OK")) {
                beginRound();
            }
        } else {
            if (is(m, "rnd")) {
                send(word("send"));
                phase_ = Phase::Start;
            } else if (phase_ == Phase::Start && is(m, "start")) {
                send(word("OK"));
                beginRound();
            }
        }
        if (is(m, "paused")) lastGameKey_ = Clock::now();
        // A key while we wait for a table's answer: the game's round went on after all (a pause).
        if (o_.host && phase_ == Phase::Table && rounds_ > 0 && is(m, "data")) phase_ = Phase::Round;
        if (phase_ == Phase::Round && is(m, "data") && m.size() == 12) {
            const auto frame = static_cast<std::int32_t>(u32At(m, 8)) / 256;
            lastGameKey_ = Clock::now();
            // Our input travels as many frames ahead as the head wait sent.
            while (!mute_ && sentFrame_ < frame + kHeadKeys) sendKey();
        }
        return true;
    }

    void beginRound() {
        phase_ = Phase::Round;
        ++rounds_;
        sentFrame_ = 0;
        lastGameKey_ = Clock::now();
        for (int i = 0; i < kHeadKeys && !mute_; ++i) sendKey();
    }

    void tick() {
        const auto now = Clock::now();
        // Only with the session full is a third one a third.
        if (o_.mode == "third-player" && !thirdTried_ && game_ != 0) tryThirdPlayer();
        if (phase_ == Phase::WaitGame) {
            if (game_ == 0 && !o_.host) findGame();
            if (game_ == 0) return;
            phase_ = Phase::Start;
            if (o_.host) startTable();
            return;
        }
        if (!o_.host) return;
        if (phase_ == Phase::Round && now - lastGameKey_ > kRoundSilence) startTable();
        if ((phase_ == Phase::Table || phase_ == Phase::Start) && now - lastSend_ > kResend) {
            if (phase_ == Phase::Table) sendTable();
            else send(word("start"));
            lastSend_ = now;
        }
    }

    void startTable() {
        phase_ = Phase::Table;
        for (auto& v : table_) {
            const int r = static_cast<int>(random_() % 32768);
            v = static_cast<std::int16_t>(o_.mode == "negative-table" ? -1 - r : r);
        }
        sendTable();
        lastSend_ = Clock::now();
    }

    void sendTable() { send(withPayload("rnd", table_, sizeof table_)); }

    std::int32_t randomCode() {
        // Mostly fire and turns, so rounds end and the continue is asked for.
        static constexpr std::int32_t kCodes[] = {0, 1, 1, 2, 3, 4, 5, 0};
        return kCodes[random_() % 8];
    }

    void sendKey() {
        if (mute_) return;
        ++sentFrame_;
        ++keys_;
        send(keyMessage(sentFrame_ * 256 + randomCode()));
        misbehave();
        // Frames played in all rounds so far: the silent and pausing modes stop here for good.
        ++framesPlayed_;
        if ((o_.mode == "silent" && framesPlayed_ >= 200) || (o_.mode == "pausing" && framesPlayed_ >= 100)) {
            mute_ = true;
            if (o_.mode == "pausing") send(word("paused"));
            lastSend_ = Clock::now();
        }
    }

    std::vector<std::uint8_t> oversized() {
        std::vector<std::uint8_t> m(545 + random_() % 59455, 0x41);
        std::memcpy(m.data(), "data", 4);
        return m;
    }

    void bad(const std::vector<std::uint8_t>& m) {
        send(m);
        ++bad_;
    }

    void misbehave() {
        const std::string& mode = o_.mode;
        const std::int32_t f = sentFrame_;
        if (mode == "short" || mode == "long") {
            const bool longer = mode == "long";
            auto rnd = withPayload("rnd", table_, sizeof table_);
            rnd.resize(longer ? 530 : 100);
            auto data = keyMessage(f * 256);
            data.resize(longer ? 20 : 9);
            bad(f % 2 ? rnd : data);
        } else if (mode == "bad-codes") {
            const std::int32_t code = f % 2 ? 6 + static_cast<std::int32_t>(random_() % 5)
                                            : 72 + static_cast<std::int32_t>(random_() % 184);
            bad(keyMessage((f + 1) * 256 + code));
        } else if (mode == "past-frames") {
            const std::int32_t past[] = {f - 20, 0, -5, -1};
            bad(keyMessage(past[f % 4] * 256 + 1));
        } else if (mode == "far-future") {
            bad(keyMessage((f + 20 + static_cast<std::int32_t>(random_() % 100000)) * 256 + 1));
        } else if (mode == "oversized") {
            bad(oversized());
        } else if (mode == "stray-table") {
            std::int16_t stray[256];
            for (auto& v : stray) v = static_cast<std::int16_t>(random_() % 32768);
            send(withPayload("rnd", stray, sizeof stray));
            ++strays_;
        } else if (mode == "negative-table" && !o_.host) {
            for (auto& v : table_) v = static_cast<std::int16_t>(-1 - static_cast<int>(random_() % 32768));
            send(withPayload("rnd", table_, sizeof table_));
        } else if (mode == "flood" && !flooded_ && f == 10) {
            flooded_ = true;
            for (int i = 0; i < 20000; ++i) bad(keyMessage((f + 1000 + i) * 256 + 1));
            for (int i = 0; i < 200; ++i) bad(oversized());
        }
    }

    int finish(const char* how, int code) {
        char line[512];
        std::snprintf(line, sizeof line, "netpeer: %s, %s, %d rounds, %d keys, %d bad, %d stray tables%s",
                      o_.mode.c_str(), how, rounds_, keys_, bad_, strays_, o_.mode == "third-player" ? ((!thirdTried_ ? ", third not tried" : thirdRefused_ ? ", third refused" : ", third let in") + thirdResults_).c_str() : "");
        std::printf("%s\n", line);
        if (!o_.report.empty()) std::ofstream(o_.report) << line << "\n";
        return o_.mode == "third-player" && !thirdRefused_ ? 1 : code;
    }

    Options o_;
    std::mt19937 random_;
    std::unique_ptr<host::DirectPlay> dp_;
    host::DpEvent event_;
    DpId own_ = 0, game_ = 0;
    Phase phase_ = Phase::WaitGame;
    std::int16_t table_[256] = {};
    std::int32_t sentFrame_ = 0;
    Clock::time_point lastSend_{}, lastGameKey_{};
    int rounds_ = 0, keys_ = 0, bad_ = 0, strays_ = 0, framesPlayed_ = 0;
    bool mute_ = false;  // silent or pausing for good: the game's words go unanswered
    bool flooded_ = false, thirdTried_ = false, thirdRefused_ = false;
    std::string thirdResults_;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool roleGiven = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i], value = argv[i + 1];
        if (opt == "--role" && (value == "host" || value == "join")) {
            o.host = value == "host";
            roleGiven = true;
        } else if (opt == "--address") {
            o.address = value;
        } else if (opt == "--mode") {
            o.mode = value;
        } else if (opt == "--seconds") {
            o.seconds = std::atoi(value.c_str());
        } else if (opt == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (opt == "--session") {
            o.session = value;
        } else if (opt == "--report") {
            o.report = value;
        } else {
            std::fprintf(stderr, "netpeer: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    static const char* const kModes[] = {"honest", "negative-table", "short",     "long",     "bad-codes",
                                         "past-frames", "far-future", "flood", "oversized", "third-player",
                                         "silent", "pausing", "stray-table"};
    bool known = false;
    for (const char* m : kModes) known = known || o.mode == m;
    if (!roleGiven || !known || o.seconds <= 0) {
        std::fprintf(stderr, "usage: netpeer --role host|join [--address HOST:PORT] [--mode MODE] [--seconds N]\n");
        return 2;
    }
    return Peer(o).run();
}
