// zingorbals-capture: runs the program's very start-up, loops and rules offline, with a virtual
// clock that advances exactly 1/60 s per present, and writes chosen frames as PNG, the sound as a
// WAV and, with ffmpeg, a video. Keys come from a script (or a recording of a live game, with its
// answer and seed), so two runs give the same bytes.
//
// This file joins the parts: the options (options.h) make the session and the outputs
// (outputs.h), which the display hands every present to, and the end of the run finishes them.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "frame/program.h"
#include "frame/state.h"
#include "platform/capture/messages.h"
#include "platform/capture/options.h"
#include "platform/capture/outputs.h"
#include "platform/core/session/session.h"
#include "platform/display.h"
#include "platform/gl/gl_display.h"
#include "platform/host.h"

namespace {

Capture* capture = nullptr;   // made once the options are in; lives until the process ends

}  // namespace

// However the run ends, the outputs are finished first.
void EndProgram(int status) {
    if (capture) capture->Finish(status);
    Leave(status);
}

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
#ifdef _WIN32
    // A window that is never shown; its frames are drawn offscreen (frame target) and read back.
    ForceFrameTarget(true);
#else
    // Offscreen OpenGL through EGL: no window is shown and no X display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    // Ctrl-C stops the capture (our own handler), rather than becoming a close request that would
    // only end the intro.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dead ffmpeg shows as a failed write, reported, not as a silent SIGPIPE.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    SessionSetup setup;
    setup.program = "zingorbals-capture";
    setup.answer = options.answer;
    setup.seed = options.seed;
    setup.virtual_clock = true;
    if (!options.script_path.empty()) setup.script = options.script;
    setup.stop = options.stop;
    capture = new Capture(std::move(options));
    capture->Start();
    MakeSession(std::move(setup));
    SetFramePacing(false);
    // "Yes" draws the same 800 x 600 frames as "no"; scaling each to a screen nobody sees is waste.
    SetWindowUnseen(true);
    // The capture reads each frame back and renders its sound as it is presented, and commits the
    // frame's new sounds itself just before: it needs no frame_end hook.
    DisplayHooks hooks;
    hooks.present_observer = [] { capture->Present(TheSession().presents()); };
    SetDisplayHooks(std::move(hooks));
    const int status = RunProgram();
    // Where the game stood when it ended by itself: tests compare a recorded run with its replays.
    if (std::getenv("ZINGORBALS_STATE_LINE") && !capture->Worker()) std::printf("%s\n", StateLine().c_str());
    EndProgram(status);
}
