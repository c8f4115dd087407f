/*
 * Places rectangles on the frame and queues them as triangles. PlaceRect writes four corners in
 * order round the shape, and Quad queues them if InClip finds they may show. The draw state is
 * read at each call, so it must be set beforehand.
 */
#include "platform/gl/placement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/maths/maths.h"
#include "platform/gl/batch.h"
#include "platform/gl/draw_state.h"

void SinCos(float degrees, float& s, float& c) {
    double sd, cd;
    maths::SinCosDegrees(degrees, &sd, &cd);
    s = (float)sd;
    c = (float)cd;
}

bool Untransformed() {
    const DrawState& state = CurrentDrawState();
    float s, c;
    SinCos(state.rotation, s, c);
    // An angle so small that its cosine rounds to 1 as a float counts as unturned.
    return c == 1 && state.scale_x == 1 && state.scale_y == 1;
}

void PlaceRect(float x, float y, float lx0, float ly0, float w, float h, float* px, float* py) {
    const DrawState& state = CurrentDrawState();
    float s, c;
    SinCos(state.rotation, s, c);
    const float lx[4] = {lx0, lx0 + w, lx0 + w, lx0};
    const float ly[4] = {ly0, ly0, ly0 + h, ly0 + h};
    for (int i = 0; i < 4; i++) {
        // Scaling comes before turning, so it follows the shape's own axes. With scale_x 3, s = 1
        // and c = 0, local (2, 0) lands 6 below (x, y).
        float sx = lx[i] * state.scale_x, sy = ly[i] * state.scale_y;
        px[i] = x + sx * c - sy * s;
        py[i] = y + sx * s + sy * c;
    }
}

bool InClip(const float* px, const float* py) {
    const DrawState& state = CurrentDrawState();
    // The test uses the box round the corners, so a turned quad may pass and still miss the clip.
    // One that only touches an edge is out.
    float x0 = std::min({px[0], px[1], px[2], px[3]}), x1 = std::max({px[0], px[1], px[2], px[3]});
    float y0 = std::min({py[0], py[1], py[2], py[3]}), y1 = std::max({py[0], py[1], py[2], py[3]});
    return !(x1 <= (float)std::max(state.clip_x, 0) || y1 <= (float)std::max(state.clip_y, 0) ||
             x0 >= (float)std::min(state.clip_x + state.clip_w, kDisplayWidth) ||
             y0 >= (float)std::min(state.clip_y + state.clip_h, kDisplayHeight));
}

void Quad(const float* px, const float* py, float u0, float v0, float u1, float v1) {
    if (!InClip(px, py)) return;
    // The triangles share the diagonal from corner 0 to corner 2.
    PushColoured(px[0], py[0], u0, v0);
    PushColoured(px[1], py[1], u1, v0);
    PushColoured(px[2], py[2], u1, v1);
    PushColoured(px[0], py[0], u0, v0);
    PushColoured(px[2], py[2], u1, v1);
    PushColoured(px[3], py[3], u0, v1);
}
