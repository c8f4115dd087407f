#pragma once
// Start-up and the screen sequence: intro, hand-over, game loop.

// Start-up steps up to the first intro frame. False when the user cancels the start-up question.
bool StartUp();
// One intro frame; false when the intro is over.
bool IntroFrame();
// The pause of the music, the sound-effect driver, the four sounds, the title screen's asteroids.
void HandOver();
// One game-loop frame; false when the program is to end.
bool GameFrame();
// The whole program; answers the exit status.
int RunProgram();
