// The sharp-bilinear scaling on WebGL: the desktop's shader in GLSL ES terms. Emscripten's GL
// emulation turns the fixed-function names into its own attributes and varyings and puts the
// fragment shader's precision in front (highp where the browser has it, as every desktop one
// does), so the source carries neither a version line nor a precision.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/present_shader.h"

namespace {

const char* kVertex = R"(
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_Vertex;
}
)";

// Inside a texel the colour stays flat; only within half an output pixel of a texel edge is it
// blended with the neighbour, by the bilinear sampler.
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

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool PresentShader::Make() {
    if (program_) return true;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok)
            program_ = program;
        else
            glDeleteProgram(program);
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) return false;
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "frame"), 0);
    glUniform2f(glGetUniformLocation(program_, "size"), 800.0f, 600.0f);
    prescale_at_ = glGetUniformLocation(program_, "prescale");
    glUseProgram(0);
    return true;
}

void PresentShader::Free() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void PresentShader::Use(int prescale) {
    glUseProgram(program_);
    glUniform1f(prescale_at_, (float)prescale);
}

void PresentShader::Stop() { glUseProgram(0); }
