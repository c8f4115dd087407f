#pragma once
// Whether a Wayland compositor still shows the window. xdg-shell never says that a window is
// minimised, covered or behind a lock screen: a surface the compositor does not show only stops
// getting frame callbacks. So each swap asks for the next one, and a callback outstanding for
// longer than a few frames means the window is unseen, until it comes. Nothing on other window
// systems (SDL says there).
#include <memory>

#include "platform/sdl/sdl_surface.h"

std::unique_ptr<VisibilityWatch> MakeWaylandFrameWatch();
