#pragma once
// Showing the 800 x 600 frame target scaled on a drawable of another size. Sharp-bilinear scaling
// is the same picture as magnifying by nearest to a whole multiple and filtering that down once,
// in one pass.
#include "platform/gl/gl.h"

class PresentShader {
public:
    // Makes the program on first call (on llvmpipe it costs about 7 MB, so only when needed);
    // false where the driver has no GLSL 1.20, then without trying again until Free.
    bool Make();
    void Free();
    bool Ready() const { return program_ != 0; }
    void Use(int prescale);       // the whole multiple at or above the scale; 1 is plain bilinear
    void Stop();

private:
    GLuint program_ = 0;
    GLint prescale_at_ = -1;
    bool failed_ = false;
};

// Draws the frame texture on the bound drawable of dw x dh: the largest centred fit, black bars,
// exact nearest at a whole multiple, sharp-bilinear elsewhere, making `sharp` on first need (plain
// bilinear without it).
void DrawLetterboxed(GLuint frame_texture, int dw, int dh, PresentShader* sharp);
