// System services of the capture tool: the answer comes from the command line, the clock from
// the present count, and ending the program first finishes the output files.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "capture/capture_platform.h"
#include "platform/gl/gl_display.h"

namespace {
CaptureSettings settings;
long presents = 0;
}  // namespace

void SetCaptureSettings(CaptureSettings s) { settings = std::move(s); }
void SetCapturePresents(long n) { presents = n; }

void StartPlatform() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zingorbals-capture: cannot start SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
}

Answer AskYesNoCancel(const std::string&, const std::string&) { return settings.answer; }

uint32_t Millisecs() { return settings.clock_start + (uint32_t)(presents * 1000 / 60); }

void EndProgram(int status) {
    // The capture finishes its files and ends the process there; without one, end the same way.
    if (settings.on_end) settings.on_end(status);
    std::fflush(stdout);
    std::_Exit(status);
}
