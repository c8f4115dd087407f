#pragma once
// The program that draws two points as one: a 3 x 3 point over both pixels, of which the fragment
// program keeps the two and discards the rest, each in its own colour under the same alpha test as
// a point. The dot grid plots its points in such pairs; one point costs a software rasteriser
// about what one plot does.
#include <cstddef>
#include <cstdint>

#include "platform/gl/gl.h"

// Two pixels (whole columns and rows) within one 3 x 3 box whose top-left is `corner`; a single
// point names its pixel twice.
struct PairVertex {
    float corner_x, corner_y;
    float ax, ay, bx, by;
    uint8_t a[4], b[4];   // rgba
};

class PairProgram {
public:
    // Builds it in the current context; false where the driver cannot, or draws no point that
    // large.
    bool Make();
    void Free();
    bool Made() const { return program_ != 0; }
    // Draws `count` pairs, with the alpha test when `masked`.
    void Draw(const PairVertex* pairs, size_t count, bool masked);

private:
    GLuint program_ = 0;
    GLint masked_at_ = -1;
    int masked_ = -1;   // the uniform's value, -1: not yet set
};
