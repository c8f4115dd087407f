#pragma once
// The OpenGL header, the same on every system. On Windows it brings windows.h, whose A/W function
// pairs are macros; the names below are the program's own.
#include <SDL_opengl.h>

#include "platform/float_mode.h"   // the sampling arithmetic must round the same everywhere

#ifdef _WIN32
#undef DrawText
#undef DrawState
#endif

// A GL function of the current context, by name; null where the driver has none (the host's
// surface finds it).
void* GlFunction(const char* name);
