#pragma once
// Building and using GLSL programs the same way on every target: GLSL 1.20 on the desktop, and on
// the page the ES 1.00 that emscripten's GL emulation makes of the same source.
#include "platform/gl/gl.h"

namespace glsl {

// Finds the entry points of the current context (again for each context: on some systems they
// belong to it); false where the driver has no programs.
bool Load();
// A program linked from the two sources (which carry no version line: it is put in front where
// the target needs one); 0 when either fails to compile or the link fails. Needs Load().
GLuint Build(const char* vertex, const char* fragment);
void Delete(GLuint program);
void Use(GLuint program);   // 0: back to the fixed-function pipeline
GLint Uniform(GLuint program, const char* name);
void Set(GLint at, int v);
void Set(GLint at, float v);
void Set(GLint at, float a, float b);
// Which texture unit the next client texture-coordinate array belongs to.
void ClientActiveTexture(GLenum unit);

}  // namespace glsl
