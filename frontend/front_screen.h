// What the front end shows behind its dialogs: the logo video's frames, then the main dialog's
// picture, as 720x400 frames presented by the host.
#pragma once
#include <string>

#include "host/mci.h"

namespace frontend {

// Presents the video's current frame, letter-boxed; nothing when it is the frame shown last.
void showVideoFrame(host::MciDeviceId video);
// Presents the 8-bit BMP file stretched over the frame; false when it cannot be read.
bool showPicture(const std::string& path);

}  // namespace frontend
