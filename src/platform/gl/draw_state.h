#pragma once
// The drawing state the contract's setters change (platform/display.h): colour, alpha, blend,
// rotation, scale and clip; and its GL side. It stays as set, across presents.
#include <cstdint>

#include "platform/gl/gl.h"
#include "platform/display.h"

struct DrawState {
    uint8_t r = 255, g = 255, b = 255;
    uint8_t a = 255;      // alpha as the vertices carry it
    Blend blend = Blend::Masked;
    float rotation = 0;
    float scale_x = 1, scale_y = 1;
    int clip_x = 0, clip_y = 0, clip_w = kDisplayWidth, clip_h = kDisplayHeight;
};

// The one state, written by the setters alone; here so that the reads below, made for every
// vertex, are inlined where the shapes are made.
namespace draw_state {
inline DrawState current;
inline bool ready = false;
}  // namespace draw_state

inline const DrawState& CurrentDrawState() { return draw_state::current; }
// Puts a saved state back as it was, without touching GL (ApplyDrawState does that).
void RestoreDrawState(const DrawState& saved);

// A GL context is current and drawing is made in it: only then do the setters reach GL.
inline bool DrawingReady() { return draw_state::ready; }
void SetDrawingReady(bool ready);

// Re-applies projection, clip and blend to the bound target.
void ApplyDrawState();
