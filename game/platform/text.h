// Bitmap-font text drawn from pictures, the credit label and the loading screen.
#pragma once

void drawText16(int x, int y, const char* text);
void drawText8(int x, int y, const char* text);
void drawText8Centred(int x, int y, const char* text);
void drawSmallText(int x, int y, const char* text);
void drawSmallTextCentred(int x, int y, const char* text);
void drawFontText(int x, int y, const char* text);
void spawnText16Centred(int x, int y, const char* text);
void drawCreditLabel();
void showNowLoading();
void finishLoading();
