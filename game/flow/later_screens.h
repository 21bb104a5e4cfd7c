// The attract screens that the flow calls.
#pragma once

// Title screen and opening scene.
void runTitleScreen();
void playOpeningScene();
// Attract demonstrations and how-to-play.
void runPuzzleDemo();
void runHowToPlayDemo();
void runVsCpuDemo();
