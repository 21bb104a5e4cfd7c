// Bitmap-font text drawn from pictures, the credit label and the loading screen.
#pragma once

void drawText16(int x, int y, const char* text);
void drawText8(int x, int y, const char* text);
void drawText8Centred(int x, int y, const char* text);
void drawSmallText(int x, int y, const char* text);
void drawSmallTextCentred(int x, int y, const char* text);
void drawFontText(int x, int y, const char* text);
// The picture of a 16-pixel letter ('0' to 'Z'), or -1 when the font has none.
int text16Picture(char c);
void drawCreditLabel();
void showNowLoading();
void finishLoading();
