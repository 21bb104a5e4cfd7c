// The play screen's drawing calls, with a trace that the engine's tests and replays can watch.
#pragma once

struct PlayDrawTrace {
    virtual void picture(int picture, int x, int y) = 0;  // a picture centred on (x, y)
    virtual void corner(int picture, int x, int y) = 0;   // a picture with its top-left at (x, y)
    virtual void text8(int x, int y, const char* text) = 0;
    virtual ~PlayDrawTrace() = default;
};
// Nothing watches unless a test sets it.
extern PlayDrawTrace* playDrawTrace;

void playPicture(int picture, int x, int y);
void playPictureAt(int picture, int x, int y);
void playText8(int x, int y, const char* text);
