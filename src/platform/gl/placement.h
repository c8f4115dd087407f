#pragma once
// Where a shape lands on the frame under the current rotation, scale and clip, and the quad that
// queues it.
#include <cmath>

#include "platform/gl/batch.h"
#include "platform/gl/draw_state.h"

// A rectangle of an image frame's pixels, end exclusive.
struct FramePart {
    int x0, y0, x1, y1;
};

// The sine and cosine of the current rotation as the vertices carry them.
void SinCos(float degrees, float& s, float& c);
// Neither turned nor scaled.
bool Untransformed();
// Snaps an unturned, unscaled edge to the pixel grid the way the rasteriser would place it
// (pixel centres on the edge belong to the shape), so sprites land on exact pixels everywhere.
inline float SnapEdge(float v) { return std::ceil(v - 0.5f); }
// Corners of a w x h rectangle whose local point (lx0, ly0) is its top-left, placed with the
// local origin on (x, y) under the current rotation and scale.
void PlaceRect(float x, float y, float lx0, float ly0, float w, float h, float* px, float* py);
// False when the quad over corners p0..p3 lies wholly beside the clip rectangle or the frame: it
// could not light a pixel.
bool InClip(const float* px, const float* py);
// The texture coordinate of an untextured vertex.
constexpr float kUntextured = -1;
// One vertex in the current colour and alpha, into the current run.
inline void PushColoured(float x, float y, float u, float v) {
    const DrawState& state = CurrentDrawState();
    Push({x, y, u, v, state.r, state.g, state.b, state.a});
}
// Two triangles over the corners p0..p3 (in order round the quad), texture rectangle u0..v1, in
// the current colour and alpha, into the current run; nothing where they are out of the clip.
void Quad(const float* px, const float* py, float u0, float v0, float u1, float v1);
