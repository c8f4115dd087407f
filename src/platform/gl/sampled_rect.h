#pragma once
// The rectangles the sampling program draws (sampling_program.h): the box of pixels a turned or
// scaled frame may light, and the pixel-to-texel map its vertices carry.
#include "platform/gl/placement.h"

// A fw x fh frame at (ax, ay) of the current run's texture, its top-left at local (fx0, fy0),
// placed with the local origin on (x, y) under the current rotation and scale; only its texels in
// `part` are drawn. The map from pixels to texels depends on the frame and the placement alone, so
// a part of a frame draws the same pixels as the whole of it. False when it cannot go this way
// (the caller then lets GL sample it).
bool SampledRect(float x, float y, float fx0, float fy0, int fw, int fh, const FramePart& part, int ax, int ay);
