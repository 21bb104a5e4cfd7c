// Sound effects from the program's WAVE resources, and the characters' voices.
#pragma once

// Sets up DirectSound; 1 on success.
int initDirectSound();
void releaseDirectSound();
// Empties the 80 effect slots.
void clearSoundEffects();
void loadSound(int n);
void freeSound(int n);
void playSound(int n);
void playSoundLoop(int n);
bool isSoundPlaying(int n);
// Plays a voice of the current player's character for voice event 0, 1 or 2.
void playCharacterVoice(int voiceEvent);
