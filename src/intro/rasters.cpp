#include "intro/rasters.h"

// Not built yet.
void rasters::add(float) {}
void rasters::UpdateAll() {}
void rasters::Update() {}
void rasters::draw() {}
