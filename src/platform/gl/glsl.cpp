#ifdef __EMSCRIPTEN__
#define GL_GLEXT_PROTOTYPES 1   // the page links GL itself, through emscripten's emulation
#endif
#include "platform/gl/glsl.h"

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
// GL 1.3, not declared by every system's headers.
typedef void(APIENTRY* ClientActiveTextureProc)(GLenum);
ClientActiveTextureProc clientActiveTexture;

template <class F>
bool Find(F& fn, const char* name) {
    fn = (F)GlFunction(name);
    return fn != nullptr;
}

// The desktop asks the driver for each function; the page takes emscripten's own, which are the
// ones its fixed-function emulation hooks (a WebGL address would bypass it).
#ifdef __EMSCRIPTEN__
#define LOAD(fn, name) ((fn = &name), true)
#else
#define LOAD(fn, name) Find(fn, #name)
#endif

// On the page, emscripten's GL emulation turns the fixed-function names into its own attributes
// and varyings and puts the version and the fragment shader's precision in front (highp where the
// browser has it, as every desktop one does): the source there carries neither.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "";
#else
constexpr const char* kVersion = "#version 120\n";
#endif

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = createShader(kind);
    const char* parts[2] = {kVersion, source};
    shaderSource(shader, 2, parts, nullptr);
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

namespace glsl {

bool Load() {
    return LOAD(createShader, glCreateShader) && LOAD(shaderSource, glShaderSource) &&
             LOAD(compileShader, glCompileShader) && LOAD(getShaderiv, glGetShaderiv) &&
             LOAD(createProgram, glCreateProgram) && LOAD(attachShader, glAttachShader) &&
             LOAD(linkProgram, glLinkProgram) && LOAD(getProgramiv, glGetProgramiv) &&
             LOAD(deleteShader, glDeleteShader) && LOAD(deleteProgram, glDeleteProgram) &&
             LOAD(useProgram, glUseProgram) && LOAD(getUniformLocation, glGetUniformLocation) &&
             LOAD(uniform1i, glUniform1i) && LOAD(uniform1f, glUniform1f) &&
             LOAD(uniform2f, glUniform2f) && LOAD(clientActiveTexture, glClientActiveTexture);
}

GLuint Build(const char* vertex, const char* fragment) {
    GLuint program = 0;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        program = createProgram();
        attachShader(program, vs);
        attachShader(program, fs);
        linkProgram(program);
        GLint ok = 0;
        getProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            deleteProgram(program);
            program = 0;
        }
    }
    if (vs) deleteShader(vs);
    if (fs) deleteShader(fs);
    return program;
}

void Delete(GLuint program) {
    if (program) deleteProgram(program);
}
void Use(GLuint program) { useProgram(program); }
GLint Uniform(GLuint program, const char* name) { return getUniformLocation(program, name); }
void Set(GLint at, int v) { uniform1i(at, v); }
void Set(GLint at, float v) { uniform1f(at, v); }
void Set(GLint at, float a, float b) { uniform2f(at, a, b); }
void ClientActiveTexture(GLenum unit) { clientActiveTexture(unit); }

}  // namespace glsl
