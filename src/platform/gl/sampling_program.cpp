#include "platform/gl/sampling_program.h"

#include "platform/gl/glsl.h"

namespace {

constexpr const char* kSampledVertex = R"(
void main() {
    gl_Position = vec4(gl_Vertex.x / 400.0 - 1.0, 1.0 - gl_Vertex.y / 300.0, 0.0, 1.0);
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = vec4(gl_Vertex.zw, gl_MultiTexCoord1.xy);
    gl_TexCoord[2] = gl_MultiTexCoord1.zwzw;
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
vec2 Unpack(float v) {
    float hi = floor(v / 4096.0);
    return vec2(hi, v - hi * 4096.0);
}
vec4 Texel(vec2 at) {
    return floor(texture2D(tex, (at + 0.5) / tex_size) * 255.0 + 0.5);
}
void main() {
    vec2 across = Unpack(gl_TexCoord[2].x), down = Unpack(gl_TexCoord[2].y);
    vec2 atlas = Unpack(gl_TexCoord[1].w);
    vec2 d = vec2(gl_FragCoord.x, 600.0 - gl_FragCoord.y) - Unpack(gl_TexCoord[1].z);
    vec2 t = gl_TexCoord[1].xy + gl_TexCoord[0].xz * d.x + gl_TexCoord[0].yw * d.y;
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
    c = floor(c * floor(gl_Color * 255.0 + 0.5) / 255.0 + 0.5);
    if (masked > 0.5 && c.a < 128.0) discard;
    gl_FragColor = c / 255.0;
}
)";

}  // namespace

void SamplingProgram::Make() {
    *this = SamplingProgram{};
    if (!glsl::Load()) return;
    program_ = glsl::Build(kSampledVertex, kSampledFragment);
    if (!program_) return;
    glsl::Use(program_);
    glsl::Set(glsl::Uniform(program_, "tex"), 0);
    tex_size_ = glsl::Uniform(program_, "tex_size");
    filtered_ = glsl::Uniform(program_, "filtered");
    masked_ = glsl::Uniform(program_, "masked");
    glsl::Use(0);
}

void SamplingProgram::Free() {
    glsl::Delete(program_);
    *this = SamplingProgram{};
}

void SamplingProgram::Draw(const std::vector<SampledVertex>& v, GLuint texture, int tex_w, int tex_h,
                           bool filtered, bool masked) const {
    glsl::Use(program_);
    glsl::Set(tex_size_, (float)tex_w, (float)tex_h);
    glsl::Set(filtered_, filtered ? 1.0f : 0.0f);
    glsl::Set(masked_, masked ? 1.0f : 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(4, GL_FLOAT, sizeof(SampledVertex), &v[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SampledVertex), &v[0].r);
    glTexCoordPointer(4, GL_FLOAT, sizeof(SampledVertex), &v[0].a);
    glsl::ClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, sizeof(SampledVertex), &v[0].origin);
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)v.size());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glsl::ClientActiveTexture(GL_TEXTURE0);
    glsl::Use(0);
}
