#pragma once
// The 800 x 600 offscreen frame: a texture drawn into through a framebuffer object, shown scaled
// where the drawable is not exactly 800 x 600.
#include "platform/gl/gl.h"

// How the target's texture is given to GL: BGRA like a desktop window's buffer, RGBA on the page,
// whose WebGL cannot read BGRA back.
#ifdef __EMSCRIPTEN__
constexpr GLenum kFrameTargetFormat = GL_RGBA;
#else
constexpr GLenum kFrameTargetFormat = GL_BGRA;
#endif

class FrameTarget {
public:
    // `format`: how the texture is given to GL (the desktop stores BGRA like its window's buffer;
    // WebGL takes only RGBA). False when the driver has no framebuffer objects or the target is
    // incomplete.
    bool Make(GLenum format);
    void Free();
    // Binds the target for drawing, or the window's own buffer.
    void Bind(bool window) const;
    GLuint texture() const { return texture_; }

private:
    GLuint fbo_ = 0;
    GLuint texture_ = 0;
};
