#include "session_search.h"

#include <arpa/inet.h>

#include <cstring>
#include <random>

namespace host::detail {
namespace {

constexpr char kSeekMagic[8] = {'Z', 'd', 'l', '2', 's', 'e', 'e', 'k'};
constexpr char kHereMagic[8] = {'Z', 'd', 'l', '2', 'h', 'e', 'r', 'e'};
constexpr std::uint32_t kVersion = 1;
// Offsets: the nonce, then the search's application or the answer's session description.
constexpr std::size_t kNonceAt = 12, kBodyAt = 28;
constexpr std::size_t kNameBytes = 128;

void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t get32(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::vector<std::uint8_t> head(const char (&magic)[8], const SearchNonce& nonce) {
    std::vector<std::uint8_t> d(kSearchBytes, 0);
    std::memcpy(d.data(), magic, 8);
    put32(d.data() + 8, kVersion);
    std::memcpy(d.data() + kNonceAt, nonce.bytes, 16);
    return d;
}

bool headOk(const std::uint8_t* data, std::size_t size, const char (&magic)[8]) {
    return data && size == kSearchBytes && std::memcmp(data, magic, 8) == 0 && get32(data + 8) == kVersion;
}

}  // namespace

SearchNonce freshSearchNonce() {
    std::random_device rd;
    SearchNonce n;
    for (auto& b : n.bytes) b = static_cast<std::uint8_t>(rd());
    return n;
}

SearchKind searchKind(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8) return SearchKind::None;
    if (std::memcmp(data, kSeekMagic, 8) == 0) return SearchKind::Search;
    if (std::memcmp(data, kHereMagic, 8) == 0) return SearchKind::Answer;
    return SearchKind::None;
}

std::vector<std::uint8_t> searchDatagram(const SearchNonce& nonce, const Guid& application) {
    std::vector<std::uint8_t> d = head(kSeekMagic, nonce);
    std::memcpy(d.data() + kBodyAt, &application, 16);
    return d;
}

bool readSearch(const std::uint8_t* data, std::size_t size, SearchNonce* nonce, Guid* application) {
    if (!headOk(data, size, kSeekMagic)) return false;
    for (std::size_t i = kBodyAt + 16; i < size; ++i)
        if (data[i] != 0) return false;
    std::memcpy(nonce->bytes, data + kNonceAt, 16);
    std::memcpy(application, data + kBodyAt, 16);
    return true;
}

std::vector<std::uint8_t> answerDatagram(const SearchNonce& nonce, const DpSessionDesc& desc) {
    std::vector<std::uint8_t> d = head(kHereMagic, nonce);
    std::uint8_t* at = d.data() + kBodyAt;
    put32(at, static_cast<std::uint32_t>(desc.flags));
    std::memcpy(at + 4, &desc.instance, 16);
    std::memcpy(at + 20, &desc.application, 16);
    put32(at + 36, desc.maxPlayers);
    put32(at + 40, desc.currentPlayers);
    std::memcpy(at + 44, desc.sessionName, kNameBytes);
    return d;
}

bool readAnswer(const std::uint8_t* data, std::size_t size, const SearchNonce& nonce, DpSessionDesc* desc) {
    if (!headOk(data, size, kHereMagic) || std::memcmp(data + kNonceAt, nonce.bytes, 16) != 0) return false;
    const std::uint8_t* at = data + kBodyAt;
    DpSessionDesc d;
    d.size = kDpSessionDescSize;
    d.flags = static_cast<DpSessionFlags>(get32(at));
    std::memcpy(&d.instance, at + 4, 16);
    std::memcpy(&d.application, at + 20, 16);
    d.maxPlayers = get32(at + 36);
    d.currentPlayers = get32(at + 40);
    std::memcpy(d.sessionName, at + 44, kNameBytes);
    d.sessionName[kNameBytes - 1] = 0;
    if (d.instance == Guid{} || (d.maxPlayers != 0 && d.currentPlayers >= d.maxPlayers)) return false;
    *desc = d;
    return true;
}

bool answerable(std::uint32_t host, std::uint16_t port) {
    const std::uint32_t h = ntohl(host);
    return port != 0 && h != 0xFFFFFFFFu && (h >> 28) != 0xE && (h >> 24) != 0;
}

}  // namespace host::detail
