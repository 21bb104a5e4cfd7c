// The datagrams that find sessions on the local network. A machine that looks for sessions sends a
// search to the host it was told, or to the broadcast address of every interface (and to each
// loopback address, so that a session on this machine is found too). The host of a session with
// room for a player answers from the session's own socket; the searcher takes the answer's source
// as the session's address.
//   search  "Zdl2seek" version nonce[16] application[16] zeros                  kSearchBytes
//   answer  "Zdl2here" version nonce[16] flags instance[16] application[16]
//           maxPlayers currentPlayers name[128]                                  kSearchBytes
// Numbers are 32-bit little-endian. Both kinds have one fixed size, so an answer never carries more
// than the search that asked for it. ENet never sends a datagram that begins with 'Z' (its header
// would say "compressed", which our hosts never are), so a session's socket tells them apart from
// ENet's own by their first bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/dplay.h"

namespace host::detail {

inline constexpr std::size_t kSearchBytes = 200;

struct SearchNonce {
    std::uint8_t bytes[16] = {};
};
SearchNonce freshSearchNonce();

enum class SearchKind { None, Search, Answer };
// What a datagram claims to be by its first bytes (not whether it is well-formed).
SearchKind searchKind(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> searchDatagram(const SearchNonce& nonce, const Guid& application);
// The search's nonce and application, when the datagram is a well-formed search.
bool readSearch(const std::uint8_t* data, std::size_t size, SearchNonce* nonce, Guid* application);

std::vector<std::uint8_t> answerDatagram(const SearchNonce& nonce, const DpSessionDesc& desc);
// The session that an answer to the search of `nonce` tells of, when it is a well-formed answer of a
// session with room for a player; its name always ends within its 128 characters.
bool readAnswer(const std::uint8_t* data, std::size_t size, const SearchNonce& nonce, DpSessionDesc* desc);

// Whether a datagram from this address (network byte order) may be answered: one machine, not a
// whole network or group.
bool answerable(std::uint32_t host, std::uint16_t port);

}  // namespace host::detail
