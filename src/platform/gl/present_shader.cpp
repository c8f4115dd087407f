#ifdef __EMSCRIPTEN__
#define GL_GLEXT_PROTOTYPES 1   // the page links GL itself, through emscripten's emulation
#endif
#include "platform/gl/present_shader.h"


#include "platform/core/presentation.h"
#include "platform/display.h"
#include "platform/gl/internal.h"

namespace {

PFNGLCREATESHADERPROC createShader;
PFNGLSHADERSOURCEPROC shaderSource;
PFNGLCOMPILESHADERPROC compileShader;
PFNGLGETSHADERIVPROC getShaderiv;
PFNGLCREATEPROGRAMPROC createProgram;
PFNGLATTACHSHADERPROC attachShader;
PFNGLLINKPROGRAMPROC linkProgram;
PFNGLGETPROGRAMIVPROC getProgramiv;
PFNGLDELETESHADERPROC deleteShader;
PFNGLDELETEPROGRAMPROC deleteProgram;
PFNGLUSEPROGRAMPROC useProgram;
PFNGLGETUNIFORMLOCATIONPROC getUniformLocation;
PFNGLUNIFORM1IPROC uniform1i;
PFNGLUNIFORM1FPROC uniform1f;
PFNGLUNIFORM2FPROC uniform2f;

template <class F>
bool Load(F& fn, const char* name) {
    fn = (F)GlFunction(name);
    return fn != nullptr;
}

// The desktop asks the driver for each function; the page takes emscripten's own, which are the
// ones its fixed-function emulation hooks (a WebGL address would bypass it).
#ifdef __EMSCRIPTEN__
#define LOAD(fn, name) ((fn = &name), true)
#else
#define LOAD(fn, name) Load(fn, #name)
#endif

// On the page, emscripten's GL emulation turns the fixed-function names into its own attributes
// and varyings and puts the version and the fragment shader's precision in front (highp where the
// browser has it, as every desktop one does): the source there carries neither.
#ifdef __EMSCRIPTEN__
#define SHADER_VERSION ""
#else
#define SHADER_VERSION "#version 120\n"
#endif

const char* kVertex = SHADER_VERSION R"(
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_Vertex;
}
)";

// Inside a texel the colour stays flat; only within half an output pixel of a texel edge
// (1 / prescale of a texel in all) is it blended with the neighbour, by the bilinear sampler.
const char* kFragment = SHADER_VERSION R"(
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
    GLuint shader = createShader(kind);
    shaderSource(shader, 1, &source, nullptr);
    compileShader(shader);
    GLint ok = 0;
    getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        deleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool PresentShader::Make() {
    if (program_) return true;
    if (failed_) return false;
    failed_ = true;   // until it is made
    if (!(LOAD(createShader, glCreateShader) && LOAD(shaderSource, glShaderSource) &&
          LOAD(compileShader, glCompileShader) && LOAD(getShaderiv, glGetShaderiv) &&
          LOAD(createProgram, glCreateProgram) && LOAD(attachShader, glAttachShader) &&
          LOAD(linkProgram, glLinkProgram) && LOAD(getProgramiv, glGetProgramiv) &&
          LOAD(deleteShader, glDeleteShader) && LOAD(deleteProgram, glDeleteProgram) &&
          LOAD(useProgram, glUseProgram) && LOAD(getUniformLocation, glGetUniformLocation) &&
          LOAD(uniform1i, glUniform1i) && LOAD(uniform1f, glUniform1f) && LOAD(uniform2f, glUniform2f)))
        return false;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (vs && fs) {
        GLuint program = createProgram();
        attachShader(program, vs);
        attachShader(program, fs);
        linkProgram(program);
        GLint ok = 0;
        getProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok)
            program_ = program;
        else
            deleteProgram(program);
    }
    if (vs) deleteShader(vs);
    if (fs) deleteShader(fs);
    if (!program_) return false;
    failed_ = false;
    useProgram(program_);
    uniform1i(getUniformLocation(program_, "frame"), 0);
    uniform2f(getUniformLocation(program_, "size"), 800.0f, 600.0f);
    prescale_at_ = getUniformLocation(program_, "prescale");
    useProgram(0);
    return true;
}

void PresentShader::Free() {
    if (program_) deleteProgram(program_);
    program_ = 0;
    failed_ = false;
}

void PresentShader::Use(int prescale) {
    useProgram(program_);
    uniform1f(prescale_at_, (float)prescale);
}

void PresentShader::Stop() { useProgram(0); }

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
