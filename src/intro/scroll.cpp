#include "intro/scroll.h"

// Not built yet.
void scroll::add(int32_t) {}
void scroll::UpdateAll() {}
void scroll::Update() {}
void scroll::draw() {}
