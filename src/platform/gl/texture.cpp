#include "platform/gl/texture.h"

namespace {

// How textures are stored: RGBA8 (WebGL 1 takes unsized formats only, the same 8 bits a channel).
#ifdef __EMSCRIPTEN__
constexpr GLint kTextureFormat = GL_RGBA;
#else
constexpr GLint kTextureFormat = GL_RGBA8;
#endif

}  // namespace

GLuint NewTexture(int width, int height, GLenum format, const void* pixels) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, kTextureFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return tex;
}
