#pragma once
// Which of SDL's video drivers the desktop program asks for, from its environment.
#include <string>
#include <vector>

// The drivers to try, in order; empty leaves the choice to SDL (SDL_VIDEODRIVER names one, or no
// display is named at all). Left to itself, SDL 2.26 and 2.32 take X11 whenever DISPLAY is set,
// which on a Wayland desktop is only XWayland: a named compositor is tried first, X11 after it.
std::vector<std::string> VideoDrivers(const char* sdl_videodriver, const char* wayland_display, const char* display);
