#include "game/ufo_bullet.h"

// Not built yet.
void UfoBullet::UpdateAll() {}
void UfoBullet::add(float, float, float) {}
void UfoBullet::Update() {}
void UfoBullet::Draw() {}
