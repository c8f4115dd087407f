#pragma once
// The fragment program that draws turned and scaled sprites the same on every GL.
//
// A turned or scaled sprite is drawn as the pixel box around it, and this program decides each
// pixel from its centre: whether it lies on the sprite, which texels it takes and in what shares.
// Every term is held to a grid fine enough that the sums come out exact in 32-bit floats, in any
// order and with or without fused multiply-adds, and the colour is worked out in whole levels; so
// every GL, whatever its interpolation and filtering precision, draws the same pixels. Where the
// rectangles come from is sampled_rect.h.
#include <cstddef>
#include <cstdint>

#include "platform/gl/gl.h"

// These vertices carry the pixel-to-texel map, the same at all six of a sprite's corners.
struct SampledVertex {
    float x, y;
    float ex, ey;        // the point of the frame under the origin pixel's corner, in texels
    float a, b, c, d;    // across: ex + a * dx + b * dy; down: ey + c * dx + d * dy
    float origin;        // the origin pixel, x * 4096 + y: dx, dy are measured from it
    float atlas;         // where the frame starts in the texture, x * 4096 + y
    float across, down;  // the texels drawn: first * 4096 + end, across and down
    uint8_t r, g, b_, a_;
};

class SamplingProgram {
public:
    // Builds it in the current context; false where the driver cannot.
    bool Make();
    void Free();
    // Draws `count` vertices as triangles from `texture` (tex_w x tex_h): bilinear when `filtered`,
    // keeping only what has at least half alpha when `masked`.
    void Draw(const SampledVertex* vertices, size_t count, GLuint texture, int tex_w, int tex_h,
              bool filtered, bool masked);

private:
    struct Settings {   // the uniforms as last set
        int tex_w = -1, tex_h = -1;
        bool filtered = false, masked = false;
        bool operator==(const Settings&) const = default;
    };
    GLuint program_ = 0;
    GLint tex_size_ = -1, filtered_ = -1, masked_ = -1;
    Settings set_;
};
