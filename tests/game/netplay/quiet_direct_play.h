// A DirectPlay that does nothing and always succeeds: test doubles override only what they play.
#pragma once
#include "host/dplay.h"

// Base for test doubles that keeps no state and calls none of the callbacks it is given. A double
// that needs connections, sessions or players to appear must override the matching enumeration.
struct QuietDirectPlay : host::DirectPlay {
    using DpResult = host::DpResult;
    DpResult enumConnections(const host::Guid*,
                             const std::function<bool(const std::vector<std::uint8_t>&, const std::string&)>&,
                             host::DpEnumConnections) override {
        return DpResult::DP_OK;
    }
    DpResult initializeConnection(const std::vector<std::uint8_t>&, std::uint32_t) override { return DpResult::DP_OK; }
    // Returns without even the closing null call that a double may make to mark the end of the
    // list.
    DpResult enumSessions(const host::DpSessionDesc&, std::uint32_t, const std::function<bool(const host::DpSessionDesc*)>&,
                          std::uint32_t) override {
        return DpResult::DP_OK;
    }
    DpResult open(const host::DpSessionDesc&, host::DpOpen) override { return DpResult::DP_OK; }
    DpResult close() override { return DpResult::DP_OK; }
    // The id behind the first pointer is left as the caller set it, despite the success result.
    DpResult createPlayer(host::DpId*, const host::DpName&, host::DpEvent*, const void*, std::uint32_t,
                          host::DpPlayerFlags) override {
        return DpResult::DP_OK;
    }
    DpResult destroyPlayer(host::DpId) override { return DpResult::DP_OK; }
    DpResult enumPlayers(const host::Guid*,
                         const std::function<bool(host::DpId, std::uint32_t, const host::DpName&, std::uint32_t)>&,
                         std::uint32_t) override {
        return DpResult::DP_OK;
    }
    DpResult send(host::DpId, host::DpId, host::DpSend, const void*, std::uint32_t) override { return DpResult::DP_OK; }
    // The one method that does not return DP_OK: with success here, a loop that reads until the
    // queue is empty would never end.
    DpResult receive(host::DpId*, host::DpId*, host::DpReceive, void*, std::uint32_t*) override {
        return DpResult::DPERR_NOMESSAGES;
    }
};
