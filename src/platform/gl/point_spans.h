#pragma once
// A run of points drawn cheaply: where consecutive points light consecutive pixels of one row (a
// raster bar's 800 plots), the stretch goes to GL as one quad one pixel high, textured with the
// points' own colours; the rest stay points. The pixels are the same: each texel is its point's
// colour, taken under the same blend and alpha test, and the order of drawing is kept.
#include <cstddef>

#include "platform/gl/gl.h"
#include "platform/gl/plain_program.h"

class PointSpans {
public:
    // Draws `count` points (x, y at pixel centres) in order through `plain`, with the alpha test
    // when `masked`. Needs the array buffer bound.
    void Draw(PlainProgram& plain, const Vertex* points, size_t count, bool masked);
    // Before the context goes: the strip textures freed.
    void Free();

private:
    struct Span {
        size_t first, count;
    };
    static constexpr int kRows = 16;    // spans a run can draw as strips; the rest stay points
    static constexpr int kSlots = 8;    // strip textures taken in turn, so that one still being
                                        // drawn from is not written (the driver would wait)
    GLuint Strip(const Vertex* points, const Span* spans, int count, int width);
    GLuint slots_[kSlots] = {};
    int next_ = 0;
};
