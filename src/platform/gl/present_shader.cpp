#include "platform/gl/present_shader.h"

#include "platform/core/screen/letterbox.h"
#include "platform/display.h"
#include "platform/gl/glsl.h"

namespace {

const char* kVertex = R"(
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_Vertex;
}
)";

// Inside a texel the colour stays flat; only within half an output pixel of a texel edge
// (1 / prescale of a texel in all) is it blended with the neighbour, by the bilinear sampler.
const char* kFragment = R"(
uniform sampler2D frame;
uniform vec2 size;
uniform float prescale;
void main() {
    vec2 texel = gl_TexCoord[0].xy * size;
    vec2 base = floor(texel);
    vec2 d = texel - base - 0.5;
    float flat_part = 0.5 - 0.5 / prescale;
    vec2 f = (d - clamp(d, -flat_part, flat_part)) * prescale + 0.5;
    gl_FragColor = texture2D(frame, (base + f) / size);
}
)";

}  // namespace

bool PresentShader::Make() {
    if (program_) return true;
    if (failed_) return false;
    failed_ = true;   // until it is made
    if (!glsl::Load() || !(program_ = glsl::Build(kVertex, kFragment))) return false;
    failed_ = false;
    glsl::Use(program_);
    glsl::Set(glsl::Uniform(program_, "frame"), 0);
    glsl::Set(glsl::Uniform(program_, "size"), 800.0f, 600.0f);
    prescale_at_ = glsl::Uniform(program_, "prescale");
    glsl::Use(0);
    return true;
}

void PresentShader::Free() {
    glsl::Delete(program_);
    program_ = 0;
    failed_ = false;
}

void PresentShader::Use(int prescale) {
    glsl::Use(program_);
    glsl::Set(prescale_at_, (float)prescale);
}

void PresentShader::Stop() { glsl::Use(0); }

void DrawLetterboxed(GLuint frame_texture, int dw, int dh, PresentShader* sharp) {
    const Letterbox box = FitLetterbox(dw, dh);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom.
    glViewport(box.x, dh - box.y - box.h, box.w, box.h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, frame_texture);
    const bool whole = box.prescale * kDisplayWidth == box.w && box.prescale * kDisplayHeight == box.h;
    const bool use_sharp = !whole && sharp && sharp->Make();
    GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (use_sharp) sharp->Use(box.prescale);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_TRIANGLE_STRIP);   // the target's row 0 is the picture's bottom, like the drawable's
    glTexCoord2f(0, 0); glVertex2f(-1, -1);
    glTexCoord2f(1, 0); glVertex2f(1, -1);
    glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glEnd();
    if (use_sharp) sharp->Stop();
}
