/*
 * Sends the play screen's pictures, texts and sounds to the platform, reporting each to playTrace
 * beforehand when it is non-null, so a trace sees calls in the order they are made.
 */
#include "play/play_trace.h"

#include "platform/pictures.h"
#include "platform/sound.h"
#include "platform/text.h"

PlayTrace* playTrace = nullptr;

void playPicture(int picture, int x, int y) {
    if (playTrace) playTrace->picture(picture, x, y);
    drawSpriteCentred(picture, x, y);
}

void playPictureAt(int picture, int x, int y) {
    if (playTrace) playTrace->corner(picture, x, y);
    drawSprite(picture, x, y);
}

void playText8(int x, int y, const char* text) {
    if (playTrace) playTrace->text8(x, y, text);
    drawText8(x, y, text);
}

void playEffect(int n) {
    if (playTrace) playTrace->sound(n);
    playSound(n);
}
