#pragma once
// A run of points drawn cheaply, pixel for pixel as plotted. Where consecutive points light
// consecutive pixels of one row (a raster bar's 800 plots), the stretch goes to GL as one quad one
// pixel high, textured with the points' own colours; where most of the rest follow each other in
// twos within a 3 x 3 box (the dot grid's pairs), they go as one point a pair (pair_program.h);
// the rest stay points. Each pixel takes its point's colour under the same blend and alpha test,
// and the order of drawing is kept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/gl.h"
#include "platform/gl/pair_program.h"
#include "platform/gl/plain_program.h"

class PointRuns {
public:
    // Builds the pair program (none where the driver cannot: the pairs stay points).
    void Make();
    // Draws `count` points (x, y at pixel centres) in order through `plain` and the pair program,
    // with the alpha test when `masked`. Needs the array buffer bound.
    void Draw(PlainProgram& plain, const Vertex* points, size_t count, bool masked);
    // Before the context goes: the strip textures and the pair program freed.
    void Free();

private:
    struct Span {
        size_t first, count;
    };
    static constexpr int kRows = 16;    // spans a run can draw as strips; the rest stay points
    static constexpr int kSlots = 8;    // strip textures taken in turn, so that one still being
                                        // drawn from is not written (the driver would wait)
    GLuint Strip(const Vertex* points, const Span* spans, int count, int width);
    // Points with no span among them: in pairs where most pair up, else as points.
    void DrawLoose(PlainProgram& plain, const Vertex* points, size_t count, bool masked);
    GLuint slots_[kSlots] = {};
    int next_ = 0;
    PairProgram pairs_;
    // Kept from run to run, so that a frame's few runs allocate nothing.
    std::vector<uint8_t> texels_;
    std::vector<Vertex> strip_vertices_;
    std::vector<PairVertex> pair_vertices_;
};
