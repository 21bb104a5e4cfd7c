// The art providers' drawers by kind; each draws one picture of its kind at the spec's size.
#pragma once
#include "../picture.h"
#include "manifest.h"

namespace art {
void drawBubblePicture(int number, const PictureSpec& spec, Picture& out);
void drawFieldPicture(int number, const PictureSpec& spec, Picture& out);
void drawCharacterPicture(int number, const PictureSpec& spec, Picture& out);
void drawCentrePicture(int number, const PictureSpec& spec, Picture& out);
void drawScreenPicture(int number, const PictureSpec& spec, Picture& out);
void drawCutscenePicture(int number, const PictureSpec& spec, Picture& out);
void drawStagePicture(int number, const PictureSpec& spec, Picture& out);
}  // namespace art
