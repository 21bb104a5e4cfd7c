// The datagrams that find sessions: the input is one datagram, read as a search and as an answer
// to a search whose nonce is the one it carries. What reads well must write back the same, and a
// session's name always ends within its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "session_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace host::detail;
    SearchNonce nonce;
    host::Guid application;
    searchKind(data, size);
    if (readSearch(data, size, &nonce, &application)) {
        const auto again = searchDatagram(nonce, application);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    }
    SearchNonce carried;
    if (size >= 28) std::memcpy(carried.bytes, data + 12, 16);
    host::DpSessionDesc desc;
    if (readAnswer(data, size, carried, &desc)) {
        if (strnlen(desc.sessionName, sizeof desc.sessionName) >= sizeof desc.sessionName) std::abort();
        host::DpSessionDesc back;
        const auto again = answerDatagram(carried, desc);
        if (!readAnswer(again.data(), again.size(), carried, &back) || back.instance != desc.instance ||
            std::strcmp(back.sessionName, desc.sessionName) != 0)
            std::abort();
    }
    if (size >= 6) {
        std::uint32_t host = 0;
        std::memcpy(&host, data, 4);
        answerable(host, static_cast<std::uint16_t>(data[4] | data[5] << 8));
    }
    return 0;
}
