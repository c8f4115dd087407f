#include "game/ufo.h"

// Not built yet.
void Ufo::UpdateAll() {}
void Ufo::add() {}
void Ufo::Update() {}
void Ufo::Draw() {}
