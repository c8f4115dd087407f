/*
 * Draws triangles whose pixels take their colour from a map carried in the vertices, not from GL's
 * own interpolation and filtering. SampledRect works out each pixel box and its map; the vertex
 * program passes the map on, and the fragment program turns a pixel's centre into a texel
 * position, discards it outside the drawn range, then reads one texel or blends four itself. Make
 * has to succeed before Draw, which sends the uniforms again only when the settings change.
 */
#include "platform/gl/sampling_program.h"

#include "platform/gl/glsl.h"

namespace {

// The 800 x 600 frame, y down, to clip space: x = 400 gives 0, y = 150 gives 0.5.
constexpr const char* kSampledVertex = R"(
attribute vec4 position;   // x, y, and the map's start ex, ey
attribute vec4 turn;       // a, b, c, d
attribute vec4 bounds;     // origin, atlas, across, down: pairs packed in one float each
attribute vec4 colour;
varying vec4 v_turn;
varying vec4 v_map;
varying vec2 v_range;
varying vec4 v_colour;
void main() {
    gl_Position = vec4(position.x / 400.0 - 1.0, 1.0 - position.y / 300.0, 0.0, 1.0);
    v_turn = turn;
    v_map = vec4(position.zw, bounds.xy);
    v_range = bounds.zw;
    v_colour = colour;
}
)";

// The texels are whole levels and the bilinear shares whole 256ths, so the blend of four texels
// is exact and rounds to the same level everywhere; tinted (a product of levels over 255, never
// within 1/510 of a tie) it is rounded again. Masked drawing keeps what has at least half alpha.
constexpr const char* kSampledFragment = R"(
uniform sampler2D tex;
uniform vec2 tex_size;
uniform float filtered;
uniform float masked;
varying vec4 v_turn;
varying vec4 v_map;
varying vec2 v_range;
varying vec4 v_colour;
vec2 Unpack(float v) {
    float hi = floor(v / 4096.0);
    return vec2(hi, v - hi * 4096.0);
}
vec4 Texel(vec2 at) {
    return floor(texture2D(tex, (at + 0.5) / tex_size) * 255.0 + 0.5);
}
void main() {
    vec2 across = Unpack(v_range.x), down = Unpack(v_range.y);
    vec2 atlas = Unpack(v_map.w);
    vec2 d = vec2(gl_FragCoord.x, 600.0 - gl_FragCoord.y) - Unpack(v_map.z);
    vec2 t = v_map.xy + v_turn.xz * d.x + v_turn.yw * d.y;
    if (t.x < across.x || t.x >= across.y || t.y < down.x || t.y >= down.y) discard;
    vec4 c;
    if (filtered > 0.5) {
        vec2 p = t - 0.5;
        vec2 i = floor(p);
        vec2 f = floor((p - i) * 256.0 + 0.5) / 256.0;
        vec2 g = 1.0 - f;
        vec2 at = atlas + i;
        vec4 top = Texel(at) * g.x + Texel(at + vec2(1.0, 0.0)) * f.x;
        vec4 bottom = Texel(at + vec2(0.0, 1.0)) * g.x + Texel(at + vec2(1.0, 1.0)) * f.x;
        c = floor(top * g.y + bottom * f.y + 0.5);
    } else {
        c = Texel(atlas + floor(t));
    }
    c = floor(c * floor(v_colour * 255.0 + 0.5) / 255.0 + 0.5);
    if (masked > 0.5 && c.a < 128.0) discard;
    gl_FragColor = c / 255.0;
}
)";

// In the order of the indices 0 to 3 that Draw gives glsl::Attribute; null ends the list.
constexpr const char* kAttributes[] = {"position", "turn", "bounds", "colour", nullptr};

}  // namespace

// Starts from empty state without deleting, so a program still held has to go through Free first.
bool SamplingProgram::Make() {
    *this = SamplingProgram{};
    program_ = glsl::Build(kSampledVertex, kSampledFragment, kAttributes);
    if (!program_) return false;
    glsl::Use(program_);
    glsl::Set(glsl::Uniform(program_, "tex"), 0);
    tex_size_ = glsl::Uniform(program_, "tex_size");
    filtered_ = glsl::Uniform(program_, "filtered");
    masked_ = glsl::Uniform(program_, "masked");
    return true;
}

// The cached settings go too: a new program's uniforms start at zero and must be sent again.
void SamplingProgram::Free() {
    glsl::Delete(program_);
    *this = SamplingProgram{};
}

// Binds no array buffer itself: the vertices go into the one the caller has bound.
void SamplingProgram::Draw(const SampledVertex* v, size_t count, GLuint texture, int tex_w, int tex_h,
                           bool filtered, bool masked) {
    glsl::Use(program_);
    const Settings now{tex_w, tex_h, filtered, masked};
    // The first draw after Make always differs, since the cached sizes start at -1.
    if (!(now == set_)) {
        glsl::Set(tex_size_, (float)tex_w, (float)tex_h);
        glsl::Set(filtered_, filtered ? 1.0f : 0.0f);
        glsl::Set(masked_, masked ? 1.0f : 0.0f);
        set_ = now;
    }
    glBindTexture(GL_TEXTURE_2D, texture);   // kept nearest: the program filters
    glsl::Fill(v, count * sizeof(SampledVertex));
    glsl::Arrays(4);
    glsl::Attribute(0, 4, GL_FLOAT, sizeof(SampledVertex), offsetof(SampledVertex, x));
    glsl::Attribute(1, 4, GL_FLOAT, sizeof(SampledVertex), offsetof(SampledVertex, a));
    // Four floats from `origin` on, so the field order matters. An atlas corner (100, 50) travels
    // as 100 * 4096 + 50 = 409650, and Unpack gets back 100 and 50.
    glsl::Attribute(2, 4, GL_FLOAT, sizeof(SampledVertex), offsetof(SampledVertex, origin));
    glsl::Attribute(3, 4, GL_UNSIGNED_BYTE, sizeof(SampledVertex), offsetof(SampledVertex, r));
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)count);
}
