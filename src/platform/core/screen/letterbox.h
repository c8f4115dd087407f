#pragma once
// How the 800 x 600 picture is placed on a drawable of another size, and how presents are paced.
#include <functional>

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

// Presents wait for the vertical blank wherever the swap interval can be set and the refresh rate
// is known, in a window too, while the window is seen; the rules still advance 60 times a second
// (vblank_pacer.h). Elsewhere the millisecond clock paces them. `set_swap_interval` is tried only
// when it could matter.
enum class PaceBy { VerticalBlank, Clock };
PaceBy ChoosePacing(int refresh_hz, const std::function<bool()>& set_swap_interval, bool unseen);
