#pragma once
// Programs and the buffer objects they read, the same way on every target: one source in the
// language common to GLSL 1.20 (desktop GL 2.1 and later) and GLSL ES 1.00 (GLES 2, WebGL), with
// the version line and the fragment shader's precision put in front for the target.
#include <cstddef>

#include "platform/gl/gl.h"

namespace glsl {

// Finds the entry points of the current context (again for each context: on some systems they
// belong to it); false where the driver has no programs or buffer objects.
bool Load();
// A program linked from the two sources, its attributes bound to locations 0, 1, ... in the order
// of `attributes` (null-terminated); 0 when either fails to compile or the link fails. Needs Load().
GLuint Build(const char* vertex, const char* fragment, const char* const* attributes);
void Delete(GLuint program);
void Use(GLuint program);
GLint Uniform(GLuint program, const char* name);
void Set(GLint at, int v);
void Set(GLint at, float v);
void Set(GLint at, float a, float b);

// Buffer objects: one made, bound as the array buffer, its contents replaced, freed.
GLuint NewBuffer();
void BindBuffer(GLuint buffer);
void Fill(const void* data, size_t bytes);
void DeleteBuffer(GLuint buffer);
// Attribute `at` reads `size` values of `type` every `stride` bytes from `offset` in the bound
// buffer (bytes are read as 0..1); Arrays(n) enables attributes 0..n-1 and disables the rest.
void Attribute(GLuint at, int size, GLenum type, size_t stride, size_t offset);
void Arrays(int n);
// A new context has no attribute arrays enabled: call it once the context is made.
void NewContext();

}  // namespace glsl
