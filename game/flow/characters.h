// The characters' pictures and voices, loaded and freed by character.
#pragma once

void loadCharacterAssets(int character);
void freeCharacterAssets(int character);
