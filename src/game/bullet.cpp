#include "game/bullet.h"

// Not built yet.
void Bullet::UpdateAll() {}
void Bullet::add(float, float, float, float, float) {}
void Bullet::Update() {}
void Bullet::Draw() {}
