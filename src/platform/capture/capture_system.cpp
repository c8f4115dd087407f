// System services of the capture tool: the answer and the clock come from the session (given on
// the command line, advancing 1000 / 60 ms per present), the window is offscreen, and ending the
// program first finishes the output files.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/capture/capture_platform.h"
#include "platform/core/input/input_state.h"
#include "platform/core/session/session.h"
#include "platform/host.h"
#include "platform/sdl/sdl_surface.h"
#include "platform/system.h"

namespace {
std::function<void(int)> on_end;
}  // namespace

void SetCaptureEnd(std::function<void(int status)> f) { on_end = std::move(f); }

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

void EndProgram(int status) {
    // The capture finishes its files and ends the process there; without one, end the same way.
    if (on_end) on_end(status);
    std::fflush(stdout);
    std::_Exit(status);
}
