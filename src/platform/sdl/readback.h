#pragma once
// Test and benchmark hooks of the SDL2/GL back end. The program itself never calls these.
#include <cstdint>
#include <functional>
#include <vector>

// Flushes queued drawing and reads the 800 x 600 frame being drawn back, top row first, RGBA.
// Call it before Present: once shown, a frame drawn into the window's back buffer is gone.
void ReadFramePixels(std::vector<uint8_t>& rgba);
// On: frames go through the offscreen target even where the window could take them directly
// (so tests can check both ways). Takes effect at once; draw the frame afresh after it.
void UseOffscreenTarget(bool on);
// Off: Present neither sleeps nor waits for the vertical blank (benchmarks).
void SetFramePacing(bool on);
// Called by Present on every finished frame, before it is shown (the capture tool).
void SetPresentHook(std::function<void()> hook);
