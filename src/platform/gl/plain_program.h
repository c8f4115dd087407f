#pragma once
// The program that draws everything but turned and scaled sprites: points, spans, untransformed
// sprites, text and oval masks, each vertex in its colour, textured or not, and the masked blend's
// alpha test (what has at least half alpha is kept), exactly as GL's own pipeline would.
#include <cstddef>
#include <cstdint>

#include "platform/gl/gl.h"

struct Vertex {
    float x, y, u, v;   // u < 0: untextured, the vertex colour alone
    uint8_t r, g, b, a;
};

class PlainProgram {
public:
    // Builds it in the current context; false where the driver cannot.
    bool Make();
    void Free();
    // Draws `count` vertices as `mode` (GL_POINTS or GL_TRIANGLES) from `texture` (0: none),
    // sampled by GL's nearest or bilinear filter, with the alpha test when `masked`.
    void Draw(const Vertex* vertices, size_t count, GLenum mode, GLuint texture, bool linear, bool masked);

private:
    GLuint program_ = 0;
    GLint masked_at_ = -1;
    int masked_ = -1;   // the uniform's value, -1: not yet set
};
