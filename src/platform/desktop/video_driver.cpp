#include "platform/desktop/video_driver.h"

namespace {
bool Named(const char* value) { return value && *value; }
}  // namespace

std::vector<std::string> VideoDrivers(const char* sdl_videodriver, const char* wayland_display, const char* display) {
    std::vector<std::string> drivers;
    if (sdl_videodriver) return drivers;   // asked for by name, even empty: SDL's to read
    if (Named(wayland_display)) drivers.push_back("wayland");
    if (Named(display)) drivers.push_back("x11");
    return drivers;
}
