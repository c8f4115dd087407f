#include "game/player.h"

// Not built yet.
void Player::UpdateAll() {}
void Player::add(float, float) {}
void Player::Update() {}
void Player::Draw() {}
