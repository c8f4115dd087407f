#pragma once
// Test and benchmark hooks of the SDL2/GL back end. The program itself never calls these.
#include <cstdint>
#include <vector>

// Flushes queued drawing and reads the 800 x 600 frame target back, top row first, RGBA.
void ReadFramePixels(std::vector<uint8_t>& rgba);
// Off: Present neither sleeps nor waits for the vertical blank (benchmarks).
void SetFramePacing(bool on);
