/*
 * Draws text out of pictures. Most routines turn a character into a picture number by adding the
 * font's offset and draw it as a sprite, while drawFontText copies 8 x 8 cells from a single
 * sheet. Positions come from the character's index, so one without a glyph leaves a gap. The
 * credit label and the loading notice are built on these routines.
 */
#include "platform/text.h"

#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "platform/game_state.h"
#include "platform/music.h"
#include "platform/pictures.h"

namespace {

constexpr int kFontSheet = 6;

// The picture of character c in a font drawing codes from..to, or -1 when the font has no glyph.
int glyph(signed char c, int from, int to, int offset) { return (c >= from && c <= to) ? c + offset : -1; }

bool offVertically(int y) { return y < -16 || y >= 240; }

int length(const char* text) { return static_cast<int>(std::strlen(text)); }

}  // namespace

void drawText16(int x, int y, const char* text) {
    if (!text) return;
    for (int i = 0; text[i]; ++i) {
        // '0' is code 48 and gives picture 81, 'Z' gives 123. Bytes above 127 turn negative in the
        // cast and so have no glyph.
        const int p = glyph(static_cast<signed char>(text[i]), '0', 'Z', 33);
        if (p >= 0) drawSprite(p, x + 16 * i, y);
    }
}

void drawText8(int x, int y, const char* text) {
    if (!text || offVertically(y)) return;
    for (int i = 0; text[i]; ++i) {
        const int p = glyph(static_cast<signed char>(text[i]), '0', 'Z', 76);
        if (p >= 0) drawSprite(p, x + 8 * i, y);
    }
}

void drawText8Centred(int x, int y, const char* text) {
    if (!text || offVertically(y)) return;  // the y given is tested, not the glyphs' top
    // Half of 8 pixels per character: 14 characters centred on 160 start at 104.
    const int left = x - 4 * length(text);
    for (int i = 0; text[i]; ++i) {
        const int p = glyph(static_cast<signed char>(text[i]), '0', 'Z', 76);
        if (p >= 0) drawSprite(p, left + 8 * i, y - 8);
    }
}

void drawSmallText(int x, int y, const char* text) {
    if (!text || offVertically(y)) return;
    for (int i = 0; text[i]; ++i) {
        const int p = glyph(static_cast<signed char>(text[i]), '!', 'Z', 145);
        if (p >= 0) drawSprite(p, x + 8 * i, y);
    }
}

void drawSmallTextCentred(int x, int y, const char* text) {
    if (!text || offVertically(y)) return;
    const int n = length(text);
    for (int i = 0; text[i]; ++i) {
        const int p = glyph(static_cast<signed char>(text[i]), '!', 'Z', 145);
        // With x at 100 and three characters, the glyph centres fall at 96, 104 and 112.
        if (p >= 0) drawSpriteCentred(p, x + 8 - 4 * n + 8 * i, y);
    }
}

void drawFontText(int x, int y, const char* text) {
    if (!text) return;
    Sprite* sheet = usableSprite(kFontSheet);
    if (!sheet || !workSurface) return;
    host::BltFx fx;
    for (int i = 0; text[i]; ++i) {
        const int g = static_cast<signed char>(text[i]) - 32;
        // Skips control characters and, through the signed cast, bytes above 127.
        if (g < 0) continue;
        // The sheet has 16 cells a row, starting at the space: 'A' is cell 33, so column 1 and row
        // 2, with its corner at (8, 16).
        const host::Rect source{(g % 16) * 8, (g / 16) * 8, (g % 16) * 8 + 8, (g / 16) * 8 + 8};
        const host::Rect dest{x + 8 * i, y, x + 8 * i + 8, y + 8};
        // One blit, no retry: a cell outside the sheet is refused by the blit itself.
        workSurface->blt(&dest, sheet->surface.get(), &source, host::BltFlags::DDBLT_KEYSRC, &fx);
    }
}

// Uses drawText16's mapping, so -1 means that font leaves the character blank.
int text16Picture(char c) { return glyph(static_cast<signed char>(c), '0', 'Z', 33); }

void drawCreditLabel() {
    char text[24];
    if (playMode == 2) {
        std::snprintf(text, sizeof text, "FREE PLAY");
    } else {
        // The number is padded to two places, so 5 gives "CREDIT 5" and the label keeps its width
        // up to 99.
        std::snprintf(text, sizeof text, "CREDIT%2d", credits);
    }
    drawFontText(232, 230, text);
}

void showNowLoading() {
    stopMusic(MusicChannel::Cd);
    clearScreen();
    drawText8Centred(160, 120, "NOW LOADING:::");
    flipScreen();
}

void finishLoading() {}
