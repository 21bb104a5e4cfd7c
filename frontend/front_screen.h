// What the front end shows behind its dialogs: the logo video's frames, then a plain screen, as
// 640x400 frames presented by the host.
#pragma once
#include <string>

#include "host/mci.h"

namespace frontend {

// Presents the video's current frame, letter-boxed; nothing when it is the frame shown last.
void showVideoFrame(host::MciDeviceId video);
// Presents a black frame (behind the main dialog, which paints its own picture).
void showPlainScreen();

}  // namespace frontend
