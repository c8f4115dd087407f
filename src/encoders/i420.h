#pragma once
// RGBA pictures as the video encoder takes them: I420, the luma plane then the blue and the red
// difference at half the width and height, BT.601 studio range (what ffmpeg makes of RGBA by
// default). 1.5 bytes a pixel where RGBA takes 4.
#include <cstddef>
#include <cstdint>

constexpr size_t I420Bytes(int width, int height) { return (size_t)width * height * 3 / 2; }

// `rgba`: width x height pixels, top row first; both even. `i420` gets I420Bytes of them; each
// colour-difference sample is of the 2 x 2 pixels it covers, averaged.
void RgbaToI420(const uint8_t* rgba, int width, int height, uint8_t* i420);
