/*
 * Reaches GL's shader and buffer functions through pointers and wraps them in small calls for the
 * programs that draw. The pointers start null, so Load must succeed before a call that goes on to
 * GL. Build compiles and links two sources; drawing then goes through Use, Fill, Arrays and
 * Attribute. The program in use and the number of enabled arrays are remembered to skip repeated
 * GL calls, so NewContext has to clear them when the context is replaced.
 */
#ifdef __EMSCRIPTEN__
#define GL_GLEXT_PROTOTYPES 1   // the page links WebGL's functions itself
#endif
#include "platform/gl/glsl.h"

#include <cstdio>

namespace {

PFNGLCREATESHADERPROC createShader;
PFNGLSHADERSOURCEPROC shaderSource;
PFNGLCOMPILESHADERPROC compileShader;
PFNGLGETSHADERIVPROC getShaderiv;
PFNGLGETSHADERINFOLOGPROC getShaderInfoLog;
PFNGLCREATEPROGRAMPROC createProgram;
PFNGLATTACHSHADERPROC attachShader;
PFNGLBINDATTRIBLOCATIONPROC bindAttribLocation;
PFNGLLINKPROGRAMPROC linkProgram;
PFNGLGETPROGRAMIVPROC getProgramiv;
PFNGLDELETESHADERPROC deleteShader;
PFNGLDELETEPROGRAMPROC deleteProgram;
PFNGLUSEPROGRAMPROC useProgram;
PFNGLGETUNIFORMLOCATIONPROC getUniformLocation;
PFNGLUNIFORM1IPROC uniform1i;
PFNGLUNIFORM1FPROC uniform1f;
PFNGLUNIFORM2FPROC uniform2f;
PFNGLGENBUFFERSPROC genBuffers;
PFNGLBINDBUFFERPROC bindBuffer;
PFNGLBUFFERDATAPROC bufferData;
PFNGLDELETEBUFFERSPROC deleteBuffers;
PFNGLVERTEXATTRIBPOINTERPROC vertexAttribPointer;
PFNGLENABLEVERTEXATTRIBARRAYPROC enableVertexAttribArray;
PFNGLDISABLEVERTEXATTRIBARRAYPROC disableVertexAttribArray;

int enabled_arrays = 0;   // attributes 0 .. n-1 read arrays
// The program last given to Use. A glUseProgram call made past Use would leave this stale, and a
// needed switch could be skipped.
GLuint used_program = 0;

template <class F>
bool Find(F& fn, const char* name) {
    fn = (F)GlFunction(name);
    return fn != nullptr;
}

// The desktop asks the driver for each function; the page links WebGL's.
#ifdef __EMSCRIPTEN__
#define LOAD(fn, name) ((fn = &name), true)
#else
#define LOAD(fn, name) Find(fn, #name)
#endif

// GLSL ES wants the fragment shader's float precision said: high where the device has it (every
// desktop browser does), which the exact sampling needs. GLSL 1.20 knows no precision statement.
#ifdef __EMSCRIPTEN__
constexpr const char* kVertexHead = "#version 100\n";
constexpr const char* kFragmentHead =
    "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
    "precision mediump float;\n#endif\n";
#else
constexpr const char* kVertexHead = "#version 120\n";
constexpr const char* kFragmentHead = "#version 120\n";
#endif

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = createShader(kind);
    // GLSL wants the version line before any other code, so the head goes first. The null lengths
    // below mean that both strings end at their terminator.
    const char* parts[2] = {kind == GL_VERTEX_SHADER ? kVertexHead : kFragmentHead, source};
    shaderSource(shader, 2, parts, nullptr);
    compileShader(shader);
    GLint ok = 0;
    getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        if (getShaderInfoLog) getShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "zingorbals: a shader did not compile: %s\n", log);
        deleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

namespace glsl {

bool Load() {
    // The chain stops at the first function not found and leaves the later pointers as they were.
    return LOAD(createShader, glCreateShader) && LOAD(shaderSource, glShaderSource) &&
           LOAD(compileShader, glCompileShader) && LOAD(getShaderiv, glGetShaderiv) &&
           LOAD(getShaderInfoLog, glGetShaderInfoLog) &&
           LOAD(createProgram, glCreateProgram) && LOAD(attachShader, glAttachShader) &&
           LOAD(bindAttribLocation, glBindAttribLocation) && LOAD(linkProgram, glLinkProgram) &&
           LOAD(getProgramiv, glGetProgramiv) && LOAD(deleteShader, glDeleteShader) &&
           LOAD(deleteProgram, glDeleteProgram) && LOAD(useProgram, glUseProgram) &&
           LOAD(getUniformLocation, glGetUniformLocation) && LOAD(uniform1i, glUniform1i) &&
           LOAD(uniform1f, glUniform1f) && LOAD(uniform2f, glUniform2f) &&
           LOAD(genBuffers, glGenBuffers) && LOAD(bindBuffer, glBindBuffer) &&
           LOAD(bufferData, glBufferData) && LOAD(deleteBuffers, glDeleteBuffers) &&
           LOAD(vertexAttribPointer, glVertexAttribPointer) &&
           LOAD(enableVertexAttribArray, glEnableVertexAttribArray) &&
           LOAD(disableVertexAttribArray, glDisableVertexAttribArray);
}

GLuint Build(const char* vertex, const char* fragment, const char* const* attributes) {
    GLuint program = 0;
    // Both are compiled even if the first fails, so one run prints the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        program = createProgram();
        attachShader(program, vs);
        attachShader(program, fs);
        // Locations take effect at the link, so they are bound before it. PlainProgram's position,
        // texel and colour become 0, 1 and 2, the numbers its Draw passes to Attribute.
        for (GLuint i = 0; attributes[i]; ++i) bindAttribLocation(program, i, attributes[i]);
        linkProgram(program);
        GLint ok = 0;
        getProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            deleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader until its program goes, so a linked program still works and
    // takes its shaders with it.
    if (vs) deleteShader(vs);
    if (fs) deleteShader(fs);
    return program;
}

void Delete(GLuint program) {
    if (!program) return;
    // GL may give a deleted program's number out again; a stale used_program would then make Use
    // skip the new one.
    if (program == used_program) Use(0);
    deleteProgram(program);
}
void Use(GLuint program) {
    if (program != used_program) useProgram(program);
    used_program = program;
}
GLint Uniform(GLuint program, const char* name) { return getUniformLocation(program, name); }
// Sets act on the program in use, so Use comes first. GL ignores location -1, which Uniform gives
// for a name that is not active.
void Set(GLint at, int v) { uniform1i(at, v); }
void Set(GLint at, float v) { uniform1f(at, v); }
void Set(GLint at, float a, float b) { uniform2f(at, a, b); }

GLuint NewBuffer() {
    GLuint b = 0;
    genBuffers(1, &b);
    return b;
}
void BindBuffer(GLuint buffer) { bindBuffer(GL_ARRAY_BUFFER, buffer); }
// Replaced whole each time: the driver gives a buffer still being drawn from new storage instead
// of waiting for the draw.
void Fill(const void* data, size_t bytes) { bufferData(GL_ARRAY_BUFFER, (GLsizeiptr)bytes, data, GL_STREAM_DRAW); }
void DeleteBuffer(GLuint buffer) {
    if (buffer) deleteBuffers(1, &buffer);
}

void Attribute(GLuint at, int size, GLenum type, size_t stride, size_t offset) {
    // Bytes are normalised, so a colour byte of 255 reaches the shader as 1.0. The offset counts
    // from the start of the buffer bound now, which the attribute keeps using after another is
    // bound.
    vertexAttribPointer(at, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, (GLsizei)stride,
                        (const void*)offset);
}

void NewContext() {
    enabled_arrays = 0;
    used_program = 0;
}

// At most one loop runs. Going from PairProgram's 4 arrays to PlainProgram's 3 only disables
// attribute 3.
void Arrays(int n) {
    for (int i = enabled_arrays; i < n; ++i) enableVertexAttribArray((GLuint)i);
    for (int i = n; i < enabled_arrays; ++i) disableVertexAttribArray((GLuint)i);
    enabled_arrays = n;
}

}  // namespace glsl
