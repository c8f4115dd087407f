#include "intro/shimmel.h"

// Not built yet.
void shimmel::add() {}
void shimmel::UpdateAll() {}
void shimmel::Update() {}
void shimmel::draw() {}
