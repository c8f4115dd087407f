#pragma once
// The fragment program that draws turned and scaled sprites the same on every GL.
//
// A turned or scaled sprite is drawn as the pixel box around it, and this program decides each
// pixel from its centre: whether it lies on the sprite, which texels it takes and in what shares.
// Every term is held to a grid fine enough that the sums come out exact in 32-bit floats, in any
// order and with or without fused multiply-adds, and the colour is worked out in whole levels; so
// every GL, whatever its interpolation and filtering precision, draws the same pixels. Where the
// rectangles come from is sampled_rect.h.
#include <cstdint>
#include <vector>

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
    // Builds it in the current context; without GLSL it stays absent and GL samples instead.
    void Make();
    void Free();
    bool Ready() const { return program_ != 0; }
    // Draws `vertices` as triangles from `texture` (tex_w x tex_h): bilinear when `filtered`,
    // keeping only what has at least half alpha when `masked`. Leaves the fixed-function pipeline
    // and texture unit 0 current.
    void Draw(const std::vector<SampledVertex>& vertices, GLuint texture, int tex_w, int tex_h,
              bool filtered, bool masked) const;

private:
    GLuint program_ = 0;
    GLint tex_size_ = -1, filtered_ = -1, masked_ = -1;
};
