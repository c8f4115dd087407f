#pragma once
// Showing the 800 x 600 frame target scaled on a drawable of another size. Sharp-bilinear scaling
// is the same picture as magnifying by nearest to a whole multiple and filtering that down once,
// in one pass.
#include "platform/gl/gl.h"

class PresentShader {
public:
    // Makes the programs and their quad on first call (on llvmpipe a program costs about 7 MB, so
    // only when needed); false where the driver cannot, then without trying again until Free.
    bool Make();
    void Free();
    bool Ready() const { return sharp_ != 0; }
    // Draws the bound texture over the viewport: sharp-bilinear to `prescale`, the whole multiple
    // at or above the scale (1: plain bilinear), or 0: the texel as sampled.
    void Draw(int prescale);

private:
    GLuint sharp_ = 0;   // sharp-bilinear, the coordinate worked out per pixel
    GLuint exact_ = 0;   // nearest at a whole multiple, the coordinate as interpolated
    GLuint quad_ = 0;
    GLint prescale_at_ = -1;
    int prescale_ = -1;   // the uniform as last set
    bool failed_ = false;
};

// Draws the frame texture on the bound drawable of dw x dh: the largest centred fit, black bars,
// exact nearest at a whole multiple, sharp-bilinear elsewhere, making `shader` on first need.
// False where it cannot be made.
bool DrawLetterboxed(GLuint frame_texture, int dw, int dh, PresentShader& shader);
