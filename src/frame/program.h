#pragma once
// Start-up and the screen sequence: intro, hand-over, game loop.
#include "platform/system.h"

// Start-up steps up to the first intro frame. False when the program is not to go on: the user
// cancelled the start-up question (`exit_status` 0) or no display could be opened (non-zero).
bool StartUp(int* exit_status = nullptr);
// The same steps with the question's answer given instead of asked (GL tests and benchmarks).
bool StartUpAnswered(Answer answer, int* exit_status = nullptr);
// One intro frame; false when the intro is over.
bool IntroFrame();
// The pause of the music, the sound-effect driver, the four sounds, the title screen's asteroids.
void HandOver();
// One game-loop frame; false when the program is to end.
bool GameFrame();
// The play steps of a game frame: the status line, then every type's UpdateAll. Each UpdateAll
// also draws its instances, so this order is the drawing order.
void PlaySteps();
// The whole program; answers the exit status.
int RunProgram();
