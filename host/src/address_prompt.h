// The network connection's own prompt for the address of the computer that hosts the session.
#pragma once
#include <optional>
#include <string>

#include "ui_model.h"

namespace host::detail {

// The resource id of the prompt, among the dialogs that belong to the platform itself.
inline constexpr int kAddressPromptDialog = kPlatformDialogFirst + 1;
inline constexpr int kAddressPromptEdit = 1101;

// Asks for "HOST[:PORT]", filled in from ZINDLE_DPLAY_ADDRESS; empty asks for a search of the
// local network. nullopt when the player cancelled.
std::optional<std::string> askSessionAddress();

}  // namespace host::detail
