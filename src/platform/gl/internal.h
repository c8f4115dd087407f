#pragma once
// How the display and drawing files of the OpenGL display meet. Not for the rules.
#include "platform/gl/gl.h"
#include "platform/float_mode.h"

// How textures are stored: RGBA8 (WebGL 1 takes unsized formats only, the same 8 bits a channel),
// and the frame target BGRA like a desktop window's buffer, which WebGL cannot read back.
#ifdef __EMSCRIPTEN__
constexpr GLint kTextureFormat = GL_RGBA;
constexpr GLenum kFrameTargetFormat = GL_RGBA;
#else
constexpr GLint kTextureFormat = GL_RGBA8;
constexpr GLenum kFrameTargetFormat = GL_BGRA;
#endif

// draw.cpp
bool DrawingReady();                 // a GL context is current
void StartDrawing();                 // after the context is made: font texture, initial GL state
void StopDrawing();                  // before the context goes
void FlushBatch();                   // sends the queued vertices to GL
void ApplyDrawState();               // re-applies projection, clip, blend to the frame target
// Draws one of every kind of primitive, blend and sampling into the bound target, then restores
// the drawing state: the driver makes its shader variants now rather than in the first frames.
void WarmUpDrawing();
// A clamped, nearest-sampled RGBA8 texture of width x height from `pixels` given in `format`
// (null: contents undefined); left bound.
GLuint NewTexture(int width, int height, GLenum format, const void* pixels);

// A GL function of the current context (the host's surface finds it).
void* GlFunction(const char* name);
