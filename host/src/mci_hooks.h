// Test hooks of the "cdaudio" device.
#pragma once
#include <cstdint>
#include <string>

namespace host::detail {

// The folder that holds the disc's track files; "" puts back the program directory's CD/.
void setCdFolder(const std::string& folder);
// Makes every later command of this name ("open", "set", "status", "play", "stop", "close") fail
// with a hardware error; "" clears them all.
void failMciCommand(const std::string& command);
// The length of a track file in milliseconds (0 when it cannot be read).
std::uint32_t trackLengthMs(const std::string& path);

}  // namespace host::detail
