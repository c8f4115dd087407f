// The desktop program's system half: start-up checks, its window, the question box, the clock and
// ending the process.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "assets/icon.h"
#include "platform/audio/audio.h"
#include "platform/core/input/input_state.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/desktop/retry.h"
#include "platform/core/session/session.h"
#include "platform/desktop/signals.h"
#include "platform/gl/gl_display.h"
#include "platform/host.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/sdl_surface.h"
#include "platform/system.h"

namespace {

// The window manager shows one picture of the installed icon set; 64 pixels scale well both ways.
void GiveIcon(SDL_Window* window) {
    std::vector<uint8_t> rgba;
    const int size = 64;
    if (!WindowIcon(size, rgba)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_ABGR8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

DisplaySurface& HostSurface() {
    static SdlSurface window = [] {
        SdlSurface w;
        w.window_made = GiveIcon;
        return w;
    }();
    return window;
}

void StartPlatform() {
    DisplayHooks hooks;
    hooks.frame_end = [] {
        // The frame's new sounds become audible together with the volume and pan set after them.
        TheAudio().Commit();
        EndOnSignal();
    };
    hooks.visibility = [](bool seen) { HoldAudio(!seen); };
    SetDisplayHooks(std::move(hooks));
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Frames keep their time beside other busy processes only if the program gets the processor
    // back at once when a deadline comes. Asked first, so that every thread made after this one
    // (SDL's, the sound's, a software GL's rasterizers) shares the priority. Where the system
    // refuses (no rights, no rtkit), the program runs as before, without a word.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    WatchSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window manager's class, the sound server's application name and the desktop file agree.
    SDL_SetHint(SDL_HINT_APP_NAME, "ZiNgOrbals");
#ifndef _WIN32
    setenv("SDL_VIDEO_X11_WMCLASS", "ZiNgOrbals", 0);   // SDL's X11 driver reads only this
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "ZiNgOrbals");
    // Without DISPLAY, SDL quietly falls back to a driver nobody can see; only a driver asked
    // for by name is acceptable then.
    const char* display = std::getenv("DISPLAY");
    const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    int started = -1;
    auto reach = [&] {
        {
            QuietStderr quiet;
            started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
        }
        if (started != 0) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
        if (!invisible || asked) return true;
        SDL_Quit();
        return false;
    };
    // A swamped X server can turn a new client away for a moment: a DISPLAY that is set is tried
    // again for up to two seconds before the program gives up on it.
    const bool named = display && *display && !asked;
    const bool reached = named ? RetryWithin(reach, std::chrono::milliseconds(2000), std::chrono::milliseconds(100),
                                             [](std::chrono::milliseconds gap) { SDL_Delay((uint32_t)gap.count()); })
                               : reach();
    if (!reached) {
        if (started != 0)
            std::fprintf(stderr, "zingorbals: no display available: %s\n", SDL_GetError());
        else if (named)
            std::fprintf(stderr, "zingorbals: no display available: cannot reach the X server at DISPLAY=%s\n", display);
        else
            std::fprintf(stderr, "zingorbals: no display available (is DISPLAY set?)\n");
        std::exit(1);
    }
    // Controllers are welcome, not needed: without them the keyboard plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The GL driver, the context and the drawing's first use take a large part of a second on
    // software GL: done now, while the question waits for its answer, the intro starts at once.
    // A failure here is reported by OpenDisplay, which tries again.
    PrepareDisplay();
}

namespace {
Answer Ask(const std::string& text, const std::string& caption) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
        {0, 1, "No"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        nullptr, caption.c_str(), text.c_str(), 3, buttons, nullptr};
    int id = -1;
    AskingQuestion(true);
    const int shown = SDL_ShowMessageBox(&box, &id);
    AskingQuestion(false);
    EndOnSignal();
    if (shown != 0) {
        // The display works (start-up checked it) but no box can be shown: a window is the
        // answer that loses nothing.
        std::fprintf(stderr, "zingorbals: cannot show the question box (%s); opening a window\n",
                     SDL_GetError());
        return Answer::No;
    }
    switch (id) {
        case 0: return Answer::Yes;
        case 1: return Answer::No;
        default: return Answer::Cancel;   // Cancel, Escape or the box closed
    }
}
}  // namespace

Answer AskYesNoCancel(const std::string& text, const std::string& caption) {
    return TheSession().Answered([&] { return Ask(text, caption); });
}

uint32_t Millisecs() { return TheSession().Clock(SDL_GetTicks()); }

// The run's side of each present: the session counts it and says when the run ends.
void HostFrameDrawn() { TheSession().Presented(); }
void HostFrameShown() {
    if (auto status = TheSession().ending()) EndProgram(*status);
}
bool HostRunEnding() { return Input().ClosePending() || TheSession().ending(); }

void EndProgram(int status) {
    // The wake-up a signal sends may have ended the loops as a close request would.
    if (int sig = PendingSignal()) status = 128 + sig;
    TheSession().Close();
    ShutdownAudio();
    CloseDisplay();
    SDL_Quit();
    std::exit(status);
}
