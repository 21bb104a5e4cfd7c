// The attract screens and the two-field modes that the flow calls.
#pragma once

// Title screen and opening scene.
void runTitleScreen();
void playOpeningScene();
// Attract demonstrations and how-to-play.
void runPuzzleDemo();
void runHowToPlayDemo();
void runVsCpuDemo();
// The two-field modes.
void runVsMode();
void runVsCpuMode();
