// The game program's resource tables: the pause menu and the dialogs.
#pragma once
#include "host/resources.h"

// Hands this edition's menu and dialogs to the host; called once at start-up.
void registerGameResources();
// Menu 102 of edition 0, 1 or 2 (tests read all three).
const host::MenuTemplate& pauseMenuResource(int edition);
// The About dialogs 106 and 113 of an edition, and the key-configuration dialog 107.
const host::DialogTemplate& aboutDialogResource(int edition, int id);
const host::DialogTemplate& keyConfigDialogResource();
// The network set-up dialogs 103, 104 and 105.
const host::DialogTemplate& networkDialogResource(int id);
