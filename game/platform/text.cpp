#include "platform/text.h"

// Until the fonts are built: text draws nothing.
void drawText16(int, int, const char*) {}
void drawText8(int, int, const char*) {}
void drawText8Centred(int, int, const char*) {}
void drawSmallText(int, int, const char*) {}
void drawSmallTextCentred(int, int, const char*) {}
void drawFontText(int, int, const char*) {}
void spawnText16Centred(int, int, const char*) {}
void drawCreditLabel() {}
void showNowLoading() {}
void finishLoading() {}
