#pragma once
// Textures as the display makes every one of them: clamped, nearest-sampled, 8 bits a channel.
#include "platform/gl/gl.h"

// A clamped, nearest-sampled RGBA8 texture of width x height from `pixels` given in `format`
// (null: contents undefined); left bound.
GLuint NewTexture(int width, int height, GLenum format, const void* pixels);
