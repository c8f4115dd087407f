// The capture tool as a host (platform/host.h): the answer and the clock come from the session
// (given on the command line, advancing 1000 / 60 ms per present), the window is offscreen, and
// the sound is rendered on demand, a present's worth at a time, by the virtual clock. Its
// EndProgram, which first finishes the output files, is in main.cpp with them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/core/input/input_state.h"
#include "platform/core/session/session.h"
#include "platform/host.h"
#include "platform/sdl/sdl_surface.h"
#include "platform/system.h"

// A window nobody sees: on Linux SDL's offscreen driver (chosen in main), OpenGL through EGL with
// no X display needed; on Windows an ordinary window that is never shown.
class UnseenSurface : public SdlSurface {
public:
    bool Show(bool, std::string&) override { return true; }
};

DisplaySurface& HostSurface() {
    static UnseenSurface window;
    return window;
}

void StartPlatform() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zingorbals-capture: cannot start SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
}

Answer AskYesNoCancel(const std::string&, const std::string&) {
    return TheSession().Answered([] { return Answer::No; });
}

uint32_t Millisecs() { return TheSession().Clock(0); }

// The run's side of each present: the session counts it and says when the run ends.
void HostFrameDrawn() { TheSession().Presented(); }
void HostFrameShown() {
    if (auto status = TheSession().ending()) EndProgram(*status);
}
bool HostRunEnding() { return Input().ClosePending() || TheSession().ending(); }

void SelectMusicDriver() { TheAudio().SelectMusic(); }
void SelectSoundDriver() { TheAudio().SelectSound(); }
