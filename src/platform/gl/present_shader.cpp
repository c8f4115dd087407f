#include "platform/gl/present_shader.h"

#include "platform/core/screen/letterbox.h"
#include "platform/display.h"
#include "platform/gl/glsl.h"

namespace {

// One quad over the viewport; the frame's texels across it.
const char* kSharpVertex = R"(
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
// bilinear sampler.
const char* kSharpFragment = R"(
uniform sampler2D frame;
uniform vec2 size;
uniform float prescale;
varying vec2 v_texel;
void main() {
    vec2 base = floor(v_texel);
    vec2 d = v_texel - base - 0.5;
    float flat_part = 0.5 - 0.5 / prescale;
    vec2 f = (d - clamp(d, -flat_part, flat_part)) * prescale + 0.5;
    gl_FragColor = texture2D(frame, (base + f) / size);
}
)";

// A whole multiple: the texel under each pixel, by the nearest sampler. The coordinate is the
// interpolated varying itself, untouched: llvmpipe samples such a coordinate by a cheaper path than
// one worked out in the fragment program (a nearest quad of 1440 x 1080 costs about a third less).
const char* kExactVertex = R"(
attribute vec2 position;
varying vec2 v_uv;
void main() {
    v_uv = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* kExactFragment = R"(
uniform sampler2D frame;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(frame, v_uv);
}
)";

constexpr const char* kAttributes[] = {"position", nullptr};

// The picture's corners, as a strip: the target's row 0 is the picture's bottom, like the drawable's.
constexpr float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

}  // namespace

bool PresentShader::Make() {
    if (sharp_) return true;
    if (failed_) return false;
    failed_ = true;   // until it is made
    if (!glsl::Load() || !(sharp_ = glsl::Build(kSharpVertex, kSharpFragment, kAttributes)) ||
        !(exact_ = glsl::Build(kExactVertex, kExactFragment, kAttributes))) {
        Free();
        failed_ = true;
        return false;
    }
    failed_ = false;
    glsl::Use(sharp_);
    glsl::Set(glsl::Uniform(sharp_, "frame"), 0);
    glsl::Set(glsl::Uniform(sharp_, "size"), (float)kDisplayWidth, (float)kDisplayHeight);
    prescale_at_ = glsl::Uniform(sharp_, "prescale");
    glsl::Use(exact_);
    glsl::Set(glsl::Uniform(exact_, "frame"), 0);
    quad_ = glsl::NewBuffer();
    glsl::BindBuffer(quad_);
    glsl::Fill(kQuad, sizeof kQuad);
    return true;
}

void PresentShader::Free() {
    glsl::Delete(sharp_);
    glsl::Delete(exact_);
    glsl::DeleteBuffer(quad_);
    sharp_ = 0;
    exact_ = 0;
    quad_ = 0;
    prescale_ = -1;
    failed_ = false;
}

void PresentShader::Draw(int prescale) {
    if (prescale == 0) {
        glsl::Use(exact_);
    } else {
        glsl::Use(sharp_);
        if (prescale != prescale_) glsl::Set(prescale_at_, (float)prescale);
        prescale_ = prescale;
    }
    glsl::BindBuffer(quad_);
    glsl::Arrays(1);
    glsl::Attribute(0, 2, GL_FLOAT, 2 * sizeof(float), 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool DrawLetterboxed(GLuint frame_texture, int dw, int dh, PresentShader& shader) {
    if (!shader.Make()) return false;
    const Letterbox box = FitLetterbox(dw, dh);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The bars by one clear of the whole drawable, none where the picture covers it: a whole
    // clear is the cheapest on llvmpipe (a command per tile, no scissor) and on GPUs (a fast clear),
    // cheaper than clearing the bars alone. GL counts rows from the bottom.
    if (box.w != dw || box.h != dh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const int bottom = dh - box.y - box.h;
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
