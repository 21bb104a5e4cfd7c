// The art providers' drawers by kind; each draws one picture of its kind at the entry's size.
#pragma once
#include "../picture.h"
#include "manifest.h"

namespace art {
void drawBubblePicture(int number, const ManifestEntry& entry, Picture& out);
void drawFieldPicture(int number, const ManifestEntry& entry, Picture& out);
void drawCharacterPicture(int number, const ManifestEntry& entry, Picture& out);
void drawCentrePicture(int number, const ManifestEntry& entry, Picture& out);
void drawScreenPicture(int number, const ManifestEntry& entry, Picture& out);
void drawCutscenePicture(int number, const ManifestEntry& entry, Picture& out);
void drawStagePicture(int number, const ManifestEntry& entry, Picture& out);
}  // namespace art
