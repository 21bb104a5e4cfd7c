#include "flow/characters.h"

void loadCharacterAssets(int) {}
void freeCharacterAssets(int) {}
