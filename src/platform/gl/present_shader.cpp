#include "platform/gl/present_shader.h"

#include "platform/core/screen/letterbox.h"
#include "platform/display.h"
#include "platform/gl/glsl.h"

namespace {

// One quad over the viewport; the frame's texels across it.
const char* kVertex = R"(
attribute vec2 position;
uniform vec2 size;
varying vec2 v_texel;
void main() {
    v_texel = (position * 0.5 + 0.5) * size;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Sharp-bilinear in one pass: inside a texel the colour stays flat; only within half an output
// pixel of a texel edge (1 / prescale of a texel in all) is it blended with the neighbour, by the
// bilinear sampler. Prescale 0: the texel as the sampler gives it (nearest, at a whole multiple).
const char* kFragment = R"(
uniform sampler2D frame;
uniform vec2 size;
uniform float prescale;
varying vec2 v_texel;
void main() {
    if (prescale < 0.5) {
        gl_FragColor = texture2D(frame, v_texel / size);
        return;
    }
    vec2 base = floor(v_texel);
    vec2 d = v_texel - base - 0.5;
    float flat_part = 0.5 - 0.5 / prescale;
    vec2 f = (d - clamp(d, -flat_part, flat_part)) * prescale + 0.5;
    gl_FragColor = texture2D(frame, (base + f) / size);
}
)";

constexpr const char* kAttributes[] = {"position", nullptr};

// The picture's corners, as a strip: the target's row 0 is the picture's bottom, like the drawable's.
constexpr float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

}  // namespace

bool PresentShader::Make() {
    if (program_) return true;
    if (failed_) return false;
    failed_ = true;   // until it is made
    if (!glsl::Load() || !(program_ = glsl::Build(kVertex, kFragment, kAttributes))) return false;
    failed_ = false;
    glsl::Use(program_);
    glsl::Set(glsl::Uniform(program_, "frame"), 0);
    glsl::Set(glsl::Uniform(program_, "size"), (float)kDisplayWidth, (float)kDisplayHeight);
    prescale_at_ = glsl::Uniform(program_, "prescale");
    quad_ = glsl::NewBuffer();
    glsl::BindBuffer(quad_);
    glsl::Fill(kQuad, sizeof kQuad);
    return true;
}

void PresentShader::Free() {
    glsl::Delete(program_);
    glsl::DeleteBuffer(quad_);
    program_ = 0;
    quad_ = 0;
    prescale_ = -1;
    failed_ = false;
}

void PresentShader::Draw(int prescale) {
    glsl::Use(program_);
    if (prescale != prescale_) glsl::Set(prescale_at_, (float)prescale);
    prescale_ = prescale;
    glsl::BindBuffer(quad_);
    glsl::Arrays(1);
    glsl::Attribute(0, 2, GL_FLOAT, 2 * sizeof(float), 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool DrawLetterboxed(GLuint frame_texture, int dw, int dh, PresentShader& shader) {
    if (!shader.Make()) return false;
    const Letterbox box = FitLetterbox(dw, dh);
    glDisable(GL_BLEND);
    // Only the bars are cleared: the picture covers the rest. GL counts rows from the bottom.
    const int bottom = dh - box.y - box.h;
    const int bars[4][4] = {{0, 0, box.x, dh}, {box.x + box.w, 0, dw - box.x - box.w, dh},
                            {box.x, 0, box.w, bottom}, {box.x, bottom + box.h, box.w, box.y}};
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    for (const auto& bar : bars) {
        if (bar[2] <= 0 || bar[3] <= 0) continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(box.x, bottom, box.w, box.h);
    glBindTexture(GL_TEXTURE_2D, frame_texture);
    const bool whole = box.prescale * kDisplayWidth == box.w && box.prescale * kDisplayHeight == box.h;
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    shader.Draw(whole ? 0 : box.prescale);
    // Drawing into the target with its texture bound is a feedback loop WebGL refuses.
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}
