#pragma once
// How the 800 x 600 picture is placed on a drawable, and the window on a screen, of another size.

// The largest rectangle of the picture's aspect that fits, centred, with black bars around it;
// `prescale` is the whole multiple at or above its scale (sharp-bilinear magnifies to it by
// nearest and filters down once; at a whole scale nearest alone is exact).
struct Letterbox {
    int x, y, w, h;   // from the drawable's top-left
    int prescale;
};
Letterbox FitLetterbox(int drawable_w, int drawable_h);

// The window's client size: 800 x 600 where that fits the usable area, else the picture's aspect
// shrunk to fit it.
struct WindowFit {
    int w, h;
};
WindowFit FitWindow(int usable_w, int usable_h);
