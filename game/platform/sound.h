// Sound effects from the program's WAVE resources, and the characters' voices.
#pragma once

// Sets up DirectSound; 1 on success.
int initDirectSound();
void releaseDirectSound();
void clearSoundEffects();
void loadSound(int n);
void playSound(int n);
