#include "platform/gl/point_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/gl/texture.h"

namespace {

// Shorter stretches stay points: a strip costs a texture row, a quad and a draw of its own.
constexpr size_t kShortest = 16;

// The next point lights the pixel right of this one.
bool Follows(const Vertex& a, const Vertex& b) { return b.y == a.y && b.x == a.x + 1; }

// Two points on different pixels of one 3 x 3 box.
bool Pairs(const Vertex& a, const Vertex& b) {
    return std::fabs(a.x - b.x) <= 2 && std::fabs(a.y - b.y) <= 2 && !(a.x == b.x && a.y == b.y);
}

// The box's top-left on one axis: it must hold both pixels and lie within the frame.
float Corner(float a, float b, int size) { return std::min(std::min(a, b), (float)(size - 3)); }

PairVertex Pair(const Vertex& a, const Vertex& b) {
    const float ax = a.x - 0.5f, ay = a.y - 0.5f, bx = b.x - 0.5f, by = b.y - 0.5f;
    return {Corner(ax, bx, kDisplayWidth), Corner(ay, by, kDisplayHeight), ax, ay, bx, by,
            {a.r, a.g, a.b, a.a}, {b.r, b.g, b.b, b.a}};
}

}  // namespace

GLuint PointRuns::Strip(const Vertex* points, const Span* spans, int count, int width) {
    std::vector<uint8_t>& texels = texels_;
    texels.assign((size_t)width * count * 4, 0);
    for (int row = 0; row < count; ++row)
        for (size_t i = 0; i < spans[row].count; ++i) {
            const Vertex& p = points[spans[row].first + i];
            uint8_t* t = &texels[((size_t)row * width + i) * 4];
            t[0] = p.r, t[1] = p.g, t[2] = p.b, t[3] = p.a;
        }
    GLuint& slot = slots_[next_];
    next_ = (next_ + 1) % kSlots;
    if (!slot) slot = NewTexture(kDisplayWidth, kRows, GL_RGBA, nullptr);
    glBindTexture(GL_TEXTURE_2D, slot);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, count, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return slot;
}

void PointRuns::Make() { pairs_.Make(); }

void PointRuns::DrawLoose(PlainProgram& plain, const Vertex* points, size_t count, bool masked) {
    if (count == 0) return;
    // One walk makes the pairs; a single point is a pair of itself.
    std::vector<PairVertex>& made = pair_vertices_;
    made.clear();
    size_t paired = 0;
    if (pairs_.Made())
        for (size_t i = 0; i < count;) {
            if (i + 1 < count && Pairs(points[i], points[i + 1])) {
                made.push_back(Pair(points[i], points[i + 1]));
                paired += 2;
                i += 2;
            } else {
                made.push_back(Pair(points[i], points[i]));
                i += 1;
            }
        }
    if (paired * 2 < count)
        plain.Draw(points, count, GL_POINTS, 0, false, masked);
    else
        pairs_.Draw(made.data(), made.size(), masked);
}

void PointRuns::Draw(PlainProgram& plain, const Vertex* points, size_t count, bool masked) {
    Span spans[kRows];
    int found = 0, width = 0;
    for (size_t i = 0; i < count && found < kRows;) {
        size_t end = i + 1;
        while (end < count && Follows(points[end - 1], points[end])) ++end;
        if (end - i >= kShortest) {
            spans[found++] = {i, end - i};
            width = std::max(width, (int)(end - i));
        }
        i = end;
    }
    if (found == 0) {
        DrawLoose(plain, points, count, masked);
        return;
    }
    const GLuint strip = Strip(points, spans, found, width);
    // In order: the points before each span, then the span's quad, and so on. Spans with no
    // points between them go in one draw.
    std::vector<Vertex>& quads = strip_vertices_;
    quads.clear();
    size_t done = 0;
    // The strips so far, then the loose points from `done` up to `end`.
    auto loose_until = [&](size_t end) {
        if (!quads.empty()) plain.Draw(quads.data(), quads.size(), GL_TRIANGLES, strip, false, masked);
        quads.clear();
        DrawLoose(plain, points + done, end - done, masked);
    };
    const float tw = (float)kDisplayWidth, th = (float)kRows;
    for (int row = 0; row < found; ++row) {
        const Span& s = spans[row];
        if (s.first > done) loose_until(s.first);
        // White, so the program's colour is the texel's own.
        const Vertex& p = points[s.first];
        const float x0 = p.x - 0.5f, x1 = x0 + (float)s.count, y0 = p.y - 0.5f, y1 = y0 + 1;
        const float u1 = (float)s.count / tw, v0 = (float)row / th, v1 = (float)(row + 1) / th;
        const Vertex a{x0, y0, 0, v0, 255, 255, 255, 255}, b{x1, y0, u1, v0, 255, 255, 255, 255};
        const Vertex c{x1, y1, u1, v1, 255, 255, 255, 255}, d{x0, y1, 0, v1, 255, 255, 255, 255};
        for (const Vertex& v : {a, b, c, a, c, d}) quads.push_back(v);
        done = s.first + s.count;
    }
    loose_until(count);
}

void PointRuns::Free() {
    for (GLuint& slot : slots_) {
        if (slot) glDeleteTextures(1, &slot);
        slot = 0;
    }
    next_ = 0;
    pairs_.Free();
}
