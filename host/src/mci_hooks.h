// Test hooks of the "cdaudio" device.
#pragma once
#include <cstdint>
#include <string>

namespace host::detail {

class AudioBackend;

// The folder that holds the disc's track files; "" puts back the program directory's CD/.
void setCdFolder(const std::string& folder);
// Makes every later command of this name ("open", "set", "status", "play", "stop", "close") fail
// with a hardware error; "" clears them all.
void failMciCommand(const std::string& command);
// The length of a track file in milliseconds (0 when it cannot be read).
std::uint32_t trackLengthMs(const std::string& path);
// Sends the CD's track output to this one (nullptr puts back the backend's) and forgets what
// tracks did at their ends.
void setTrackOutput(AudioBackend* output);

}  // namespace host::detail
