#pragma once
// Test and benchmark hooks of the SDL2/GL back end. The program itself never calls these.
#include <cstdint>
#include <functional>
#include <vector>

// Flushes queued drawing and reads the 800 x 600 frame being drawn back, top row first, RGBA.
// Call it before Present: once shown, a frame drawn into the window's back buffer is gone.
void ReadFramePixels(std::vector<uint8_t>& rgba);
// Off: Present shows the frame target with a textured quad even where a blit would do (so tests
// and benchmarks can compare the two ways). On by default.
void UseFrameBlit(bool on);
// Off: Present neither sleeps nor waits for the vertical blank (benchmarks).
void SetFramePacing(bool on);
// Called by Present on every finished frame, before it is shown (the capture tool).
void SetPresentHook(std::function<void()> hook);
// Off: images are drawn as whole frames instead of only the part holding pixels with alpha > 0
// (tests compare the two; the picture must not change).
void UseImageTrimming(bool on);
