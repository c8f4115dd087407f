// The page's system half: start-up, the question's answer (asked by the page before start-up), the
// clock, and the end of the program.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/core/input/input_state.h"
#include "platform/core/session/session.h"
#include "platform/gl/gl_display.h"
#include "platform/host.h"
#include "platform/sdl/audio_device.h"
#include "platform/system.h"
#include "platform/web/page_answer.h"
#include "platform/web/kept_sound.h"

namespace {
Answer page_answer = Answer::No;
double started = 0;
}  // namespace

void SetPageAnswer(Answer answer) { page_answer = answer; }

void StartPlatform() {
    DisplayHooks hooks;
    hooks.frame_end = [] {
        TheAudio().Commit();
        KeepPresentSound();
    };
    // The page cannot wait in Present: its animation frames show the kept frame (main.cpp).
    hooks.paused = [] { return TheSession().paused(); };
    hooks.wait_while_paused = false;
    hooks.holding = PauseAudio;
    SetDisplayHooks(std::move(hooks));
    SetFramePacing(false);   // the browser's animation frames pace the page
    started = emscripten_get_now();
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_APP_NAME, "ZiNgOrbals");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zingorbals: no display available: %s\n", SDL_GetError());
        EndProgram(1);
    }
    PrepareDisplay();
}

Answer AskYesNoCancel(const std::string&, const std::string&) {
    return TheSession().Answered([] { return page_answer; });
}

uint32_t Millisecs() { return TheSession().Clock((uint32_t)(emscripten_get_now() - started)); }

// The run's side of each present: the session counts it and says when the run ends.
void HostFrameDrawn() { TheSession().Presented(); }
void HostFrameShown() {
    if (auto status = TheSession().ending()) EndProgram(*status);
}
bool HostRunEnding() { return Input().ClosePending() || TheSession().ending(); }

void EndProgram(int status) {
    TheSession().Close();
    ShutdownAudio();
    CloseDisplay();
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.zingEnded) Module.zingEnded($0); }, status);
    SDL_Quit();
    std::exit(status);
}
