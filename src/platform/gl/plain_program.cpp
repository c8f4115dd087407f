#include "platform/gl/plain_program.h"

#include "platform/gl/glsl.h"

namespace {

// The frame's pixels to clip space: x right, y down, 800 x 600.
constexpr const char* kVertex = R"(
attribute vec2 position;
attribute vec2 texel;
attribute vec4 colour;
varying vec2 v_texel;
varying vec4 v_colour;
void main() {
    gl_Position = vec4(position.x / 400.0 - 1.0, 1.0 - position.y / 300.0, 0.0, 1.0);
    gl_PointSize = 1.0;
    v_texel = texel;
    v_colour = colour;
}
)";

// GL's modulation of texel by colour, and its alpha test at one half.
constexpr const char* kFragment = R"(
uniform sampler2D tex;
uniform float masked;
varying vec2 v_texel;
varying vec4 v_colour;
void main() {
    vec4 c = v_colour;
    if (v_texel.x >= 0.0) c *= texture2D(tex, v_texel);
    if (masked > 0.5 && !(c.a >= 0.5)) discard;
    gl_FragColor = c;
}
)";

constexpr const char* kAttributes[] = {"position", "texel", "colour", nullptr};

}  // namespace

bool PlainProgram::Make() {
    *this = PlainProgram{};
    program_ = glsl::Build(kVertex, kFragment, kAttributes);
    if (!program_) return false;
    glsl::Use(program_);
    glsl::Set(glsl::Uniform(program_, "tex"), 0);
    masked_at_ = glsl::Uniform(program_, "masked");
    return true;
}

void PlainProgram::Free() {
    glsl::Delete(program_);
    *this = PlainProgram{};
}

void PlainProgram::Draw(const Vertex* v, size_t count, GLenum mode, GLuint texture, bool linear, bool masked) {
    glsl::Use(program_);
    if (masked_ != (int)masked) glsl::Set(masked_at_, masked ? 1.0f : 0.0f);
    masked_ = masked;
    // Bound also when 0: WebGL refuses a draw while the frame target's texture is bound, even
    // unsampled.
    glBindTexture(GL_TEXTURE_2D, texture);
    if (texture) {
        // Textures are kept nearest; a bilinear run sets its filter for the draw alone.
        if (linear) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }
    glsl::Fill(v, count * sizeof(Vertex));
    glsl::Arrays(3);
    glsl::Attribute(0, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, x));
    glsl::Attribute(1, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, u));
    glsl::Attribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, r));
    glDrawArrays(mode, 0, (GLsizei)count);
    if (texture && linear) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}
