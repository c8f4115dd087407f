#include "frame/texts.h"

// Not built yet.
void DrawGameTitle() {}
void DrawTitleScreen() {}
void DrawStatus() {}
