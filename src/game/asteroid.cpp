#include "game/asteroid.h"

// Not built yet.
void Asteroid::UpdateAll() {}
void Asteroid::add(int32_t, float, float) {}
void Asteroid::Update() {}
void Asteroid::Draw() {}
