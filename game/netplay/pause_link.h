// The pause as the network loop uses it: a pause mirrored from the peer (startedHere 0) sends nothing.
#pragma once

int PauseLoop(int startedHere);
