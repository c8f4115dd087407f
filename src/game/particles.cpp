#include "game/particles.h"

// Not built yet.
void Particles::UpdateAll() {}
void Particles::add(float, float) {}
void Particles::Update() {}
void Particles::Draw() {}
