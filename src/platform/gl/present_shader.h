#pragma once
// The sharp-bilinear scaling of the frame target: the same picture as magnifying it by nearest to
// a whole multiple and filtering that down once, in one pass.
#include <SDL_opengl.h>

class PresentShader {
public:
    bool Make();                  // false where the driver has no GLSL 1.20
    void Free();
    bool Ready() const { return program_ != 0; }
    void Use(int prescale);       // the whole multiple at or above the scale; 1 is plain bilinear
    void Stop();

private:
    GLuint program_ = 0;
    GLint prescale_at_ = -1;
};
