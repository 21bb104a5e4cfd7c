// The front end's one sound: a WAVE file played asynchronously, as sndPlaySound does.
#pragma once
#include <string>

namespace frontend {

// Plays the WAVE file (a path) without waiting; "" stops the sound that plays. False when the
// file is no PCM WAVE file or no sound device opens.
bool sndPlaySound(const std::string& file);

}  // namespace frontend
