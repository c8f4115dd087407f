#include "platform/gl/pair_program.h"

#include "platform/gl/glsl.h"

namespace {

// The point's centre is the box's middle pixel's: it covers the box exactly under either rule of
// point rasterization (sprite or not), and the box lies in the frame, so the point is never clipped.
constexpr const char* kVertex = R"(
attribute vec2 corner;
attribute vec4 pixels;
attribute vec4 colour_a;
attribute vec4 colour_b;
varying vec4 v_pixels;
varying vec4 v_a;
varying vec4 v_b;
void main() {
    vec2 centre = corner + 1.5;
    gl_Position = vec4(centre.x / 400.0 - 1.0, 1.0 - centre.y / 300.0, 0.0, 1.0);
    gl_PointSize = 3.0;
    v_pixels = pixels + 0.5;
    v_a = colour_a;
    v_b = colour_b;
}
)";

// Pixel centres are half-integers, exact at every precision up to 1024; a plotted point's colour
// and alpha test as the plain program has them.
constexpr const char* kFragment = R"(
uniform float masked;
varying vec4 v_pixels;
varying vec4 v_a;
varying vec4 v_b;
void main() {
    vec2 p = vec2(gl_FragCoord.x, 600.0 - gl_FragCoord.y);
    vec4 c;
    if (all(lessThan(abs(p - v_pixels.xy), vec2(0.25))))
        c = v_a;
    else if (all(lessThan(abs(p - v_pixels.zw), vec2(0.25))))
        c = v_b;
    else
        discard;
    if (masked > 0.5 && !(c.a >= 0.5)) discard;
    gl_FragColor = c;
}
)";

constexpr const char* kAttributes[] = {"corner", "pixels", "colour_a", "colour_b", nullptr};

constexpr GLenum kAliasedPointSizeRange = 0x846E;
constexpr GLenum kProgramPointSize = 0x8642;   // desktop GL: the vertex program sets the size

}  // namespace

bool PairProgram::Make() {
    *this = PairProgram{};
    GLfloat sizes[2] = {1, 1};
    glGetFloatv(kAliasedPointSizeRange, sizes);
    if (!(sizes[0] <= 3 && sizes[1] >= 3)) return false;
    program_ = glsl::Build(kVertex, kFragment, kAttributes);
    if (!program_) return false;
#ifndef __EMSCRIPTEN__
    glEnable(kProgramPointSize);   // the plain program's points say 1, as without it
#endif
    masked_at_ = glsl::Uniform(program_, "masked");
    return true;
}

void PairProgram::Free() {
    glsl::Delete(program_);
    *this = PairProgram{};
}

void PairProgram::Draw(const PairVertex* v, size_t count, bool masked) {
    glsl::Use(program_);
    if (masked_ != (int)masked) glsl::Set(masked_at_, masked ? 1.0f : 0.0f);
    masked_ = masked;
    glsl::Fill(v, count * sizeof(PairVertex));
    glsl::Arrays(4);
    glsl::Attribute(0, 2, GL_FLOAT, sizeof(PairVertex), offsetof(PairVertex, corner_x));
    glsl::Attribute(1, 4, GL_FLOAT, sizeof(PairVertex), offsetof(PairVertex, ax));
    glsl::Attribute(2, 4, GL_UNSIGNED_BYTE, sizeof(PairVertex), offsetof(PairVertex, a));
    glsl::Attribute(3, 4, GL_UNSIGNED_BYTE, sizeof(PairVertex), offsetof(PairVertex, b));
    glDrawArrays(GL_POINTS, 0, (GLsizei)count);
}
