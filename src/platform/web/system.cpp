// The page's system half: start-up, the question's answer (asked by the page before start-up),
// the clock, and the end of the program.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/audio/sdl_device.h"
#include "platform/gl/gl_display.h"
#include "platform/system.h"
#include "platform/web/backend.h"

namespace {
PageSettings settings;
long presents = 0;
double started = 0;
}  // namespace

void SetPageSettings(const PageSettings& s) { settings = s; }
long PresentCount() { return presents; }

void StartPlatform() {
    DisplayHooks hooks;
    hooks.frame_end = [] { TheAudio().Commit(); };
    hooks.present_observer = [] { ++presents; };
    SetDisplayHooks(std::move(hooks));
    started = emscripten_get_now();
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_APP_NAME, "ZiNgOrbals");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zingorbals: no display available: %s\n", SDL_GetError());
        EndProgram(1);
    }
    PrepareDisplay();
}

Answer AskYesNoCancel(const std::string&, const std::string&) { return settings.answer; }

uint32_t Millisecs() {
    if (settings.seed) return *settings.seed + (uint32_t)(presents * 1000 / 60);
    return (uint32_t)(emscripten_get_now() - started);
}

void EndProgram(int status) {
    ShutdownAudio();
    CloseDisplay();
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.zingEnded) Module.zingEnded($0); }, status);
    SDL_Quit();
    std::exit(status);
}
