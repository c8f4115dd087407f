#pragma once
// Forced into the shared drawing code on the page: WebGL 1 takes unsized texture formats only, so
// the drawing's RGBA8 textures are plain RGBA there (the same 8 bits a channel).
#include <SDL_opengl.h>
#undef GL_RGBA8
#define GL_RGBA8 GL_RGBA
