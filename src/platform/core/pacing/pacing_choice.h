#pragma once
// What paces the presents on a given screen: its vertical blank, or the millisecond clock.
#include <functional>

// Presents wait for the vertical blank wherever the swap interval can be set and the refresh rate
// is known, in a window too, while the window is seen; the rules still advance 60 times a second
// (vblank_pacer.h). Elsewhere the millisecond clock paces them. `set_swap_interval` is tried only
// when it could matter.
enum class PaceBy { VerticalBlank, Clock };
PaceBy ChoosePacing(int refresh_hz, const std::function<bool()>& set_swap_interval, bool unseen);
