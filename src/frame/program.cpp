#include "frame/program.h"

// Not built yet.
bool StartUp() { return false; }
bool IntroFrame() { return false; }
void HandOver() {}
bool GameFrame() { return false; }
int RunProgram() { return 0; }
