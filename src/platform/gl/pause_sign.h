#pragma once
// The sign the display shows over a paused picture: PAUSED in the built-in font on a dark box,
// centred on the picture. It is the host's, never part of the frame: drawn on the drawable after
// the frame is shown scaled, in whole drawable pixels, so it is as sharp at every size.

// Draws it over the picture letterboxed on the bound dw x dh drawable. Leaves GL's state for
// ApplyDrawState to set again.
void DrawPauseSign(int dw, int dh);

// Where it lies on a dw x dh drawable, for the tests: its box, from the drawable's top-left.
struct SignBox {
    int x, y, w, h;
    int pixel;   // the drawable pixels to one of the font's
};
SignBox PauseSignBox(int dw, int dh);
