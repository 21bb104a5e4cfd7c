/*
 * Passes each play-screen drawing call to the platform, first reporting the same arguments to
 * playDrawTrace when one is set; a null trace just skips the report.
 */
#include "play/play_draw.h"

#include "platform/pictures.h"
#include "platform/text.h"

PlayDrawTrace* playDrawTrace = nullptr;

void playPicture(int picture, int x, int y) {
    if (playDrawTrace) playDrawTrace->picture(picture, x, y);
    drawSpriteCentred(picture, x, y);
}

void playPictureAt(int picture, int x, int y) {
    if (playDrawTrace) playDrawTrace->corner(picture, x, y);
    drawSprite(picture, x, y);
}

void playText8(int x, int y, const char* text) {
    if (playDrawTrace) playDrawTrace->text8(x, y, text);
    drawText8(x, y, text);
}
