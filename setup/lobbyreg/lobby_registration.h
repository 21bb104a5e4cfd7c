// Registers the game for lobby launch: the lobby starts it from our directory with "lobby".
#pragma once
#include <string>

namespace lobbyreg {

inline constexpr const char* kApplicationKey = "SOFTWARE\\Microsoft\\DirectPlay\\Applications\\Zindle2";
inline constexpr const char* kApplicationGuid = "{6D2F1A30-3B7C-11D2-9E45-00A0C9D3E8F1}";
// The game's program file beside us.
inline constexpr const char* kGameFile = "zindra";

enum class Outcome { Registered, KeyFailed, ValueFailed };

// The directory part of a program path, without its closing separator ("" when it has none).
std::string programDirectory(const std::string& modulePath);

// Creates (or opens) the application key and writes its five values in order; stops at the
// first value that cannot be written.
Outcome registerGame(const std::string& directory);

// Shows the report of a failed outcome (none for success).
void reportOutcome(Outcome outcome);

}  // namespace lobbyreg
