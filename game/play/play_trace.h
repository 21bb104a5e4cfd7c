// The play screen's pictures, texts and sounds, with a trace that the engine's tests can watch.
#pragma once

struct PlayTrace {
    virtual void picture(int picture, int x, int y) = 0;  // a picture centred on (x, y)
    virtual void corner(int picture, int x, int y) = 0;   // a picture with its top-left at (x, y)
    virtual void text8(int x, int y, const char* text) = 0;
    virtual void sound(int n) = 0;
    virtual ~PlayTrace() = default;
};
// Nothing watches unless a test sets it.
extern PlayTrace* playTrace;

void playPicture(int picture, int x, int y);
void playPictureAt(int picture, int x, int y);
void playText8(int x, int y, const char* text);
void playEffect(int n);
