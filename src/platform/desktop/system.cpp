// The desktop program's system half: start-up checks, its window, the question box, the clock and
// ending the process.
#include <SDL.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "assets/icon.h"
#include "platform/audio/audio.h"
#include "platform/core/input/input_state.h"
#include "platform/core/session/session.h"
#include "platform/desktop/question_window.h"
#include "platform/desktop/retry.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/desktop/signals.h"
#include "platform/desktop/video_driver.h"
#include "platform/gl/gl_display.h"
#include "platform/host.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/sdl_surface.h"
#include "platform/system.h"
#ifndef _WIN32
#include "platform/sdl/wayland_frames.h"
extern char** environ;
#endif

namespace {

// For the tests: the window system, and when the window goes out of sight and back.
bool WindowInfo() {
    static const bool on = std::getenv("ZINGORBALS_WINDOW_INFO") != nullptr;
    return on;
}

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
#ifndef _WIN32
        w.watch = MakeWaylandFrameWatch();
#endif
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
    hooks.visibility = [](bool seen) {
        HoldAudio(!seen);
        if (WindowInfo())
            std::fprintf(stderr, "zingorbals: %s at present %ld\n", seen ? "seen again" : "unseen",
                         TheSession().presents());
    };
    hooks.paused = [] { return TheSession().paused(); };
    hooks.holding = [](bool held) {
        PauseAudio(held);
        if (WindowInfo())
            std::fprintf(stderr, "zingorbals: %s at present %ld\n", held ? "paused" : "playing again",
                         TheSession().presents());
    };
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
    // A Wayland desktop finds the menu entry, and so the icon and name, by the app id: the desktop
    // file's name.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zingorbals", 0);
#endif
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "ZiNgOrbals");
    // With no display named, SDL quietly falls back to a driver nobody can see; only a driver
    // asked for by name is acceptable then.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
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
#ifdef _WIN32
    // One window system; Wine hands a Windows program the DISPLAY of its X server too.
    const std::vector<std::string> drivers;
#else
    const std::vector<std::string> drivers = VideoDrivers(std::getenv("SDL_VIDEODRIVER"), wayland, display);
#endif
    bool reached = drivers.empty() && reach();
    std::string unreached;   // what was tried in vain, for the message
    for (const std::string& driver : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (driver == "x11") {
            // A swamped X server can turn a new client away for a moment: a DISPLAY that is set is
            // tried again for up to two seconds before the program gives up on it.
            reached = RetryWithin(reach, std::chrono::milliseconds(2000), std::chrono::milliseconds(100),
                                  [](std::chrono::milliseconds gap) { SDL_Delay((uint32_t)gap.count()); });
        } else {
            reached = reach();
        }
        if (reached) break;
        unreached += unreached.empty() ? "cannot reach " : " nor ";
        unreached += driver == "x11" ? std::string("the X server at DISPLAY=") + display
                                     : std::string("the Wayland compositor at WAYLAND_DISPLAY=") + wayland;
    }
    if (!reached) {
        if (!unreached.empty())
            std::fprintf(stderr, "zingorbals: no display available: %s\n", unreached.c_str());
        else if (started != 0)
            std::fprintf(stderr, "zingorbals: no display available: %s\n", SDL_GetError());
        else
            std::fprintf(stderr, "zingorbals: no display available (is DISPLAY set?)\n");
        std::exit(1);
    }
    // For the tests: which window system the program is on.
    if (WindowInfo()) std::fprintf(stderr, "zingorbals: video driver %s\n", SDL_GetCurrentVideoDriver());
    // Controllers are welcome, not needed: without them the keyboard plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The GL driver, the context and the drawing's first use take a large part of a second on
    // software GL: done now, while the question waits for its answer, the intro starts at once.
    // A failure here is reported by OpenDisplay, which tries again.
    PrepareDisplay();
}

namespace {

// SDL's box: the system's own on Windows and X11; on Wayland SDL runs zenity.
std::optional<Answer> AskSdl(const std::string& text, const std::string& caption, std::string& error) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
        {0, 1, "No"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    const SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        nullptr, caption.c_str(), text.c_str(), 3, buttons, nullptr};
    int id = -1;
    if (SDL_ShowMessageBox(&box, &id) != 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    switch (id) {
        case 0: return Answer::Yes;
        case 1: return Answer::No;
        default: return Answer::Cancel;   // Cancel, Escape or the box closed
    }
}

#ifndef _WIN32
// KDE's box, where there is no zenity. Nothing where kdialog is missing or gave no answer.
std::optional<Answer> AskKdialog(const std::string& text, const std::string& caption) {
    const char* argv[] = {"kdialog", "--title", caption.c_str(), "--yesnocancel", text.c_str(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The program's threads keep the ending signals blocked; the box must not.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "kdialog", nullptr, &attr, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (!WIFEXITED(status)) return std::nullopt;
    switch (WEXITSTATUS(status)) {
        case 0: return Answer::Yes;
        case 1: return Answer::No;
        case 2: return Answer::Cancel;
        default: return std::nullopt;   // not there (127), or it failed
    }
}
#endif

// The desktop's own box where there is one; where there is none, the program's own window.
Answer Ask(const std::string& text, const std::string& caption) {
    std::string error;
    AskingQuestion(true);
    std::optional<Answer> answer = AskSdl(text, caption, error);
#ifndef _WIN32
    EndOnSignal();
    if (!answer) answer = AskKdialog(text, caption);
#endif
    AskingQuestion(false);
    EndOnSignal();
    if (!answer) answer = AskInOwnWindow(text, caption, error);
    EndOnSignal();
    if (!answer) {
        // The display works (start-up checked it) but no box can be shown, not even a window of
        // the program's: a window is the answer that loses nothing.
        std::fprintf(stderr, "zingorbals: cannot show the question box (%s); opening a window\n", error.c_str());
        return Answer::No;
    }
    return *answer;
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
    const int sig = PendingSignal();
    if (sig) status = 128 + sig;
    TheSession().Close();
#ifndef _WIN32
    if (sig) {
        // Asked to end: what had to be finished (the recording) is. The audio device's thread
        // may sleep for a second before a close reaches it; the system closes the device, the
        // window and the connections as the process goes. (Windows' handler thread waits for the
        // closes instead.)
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
#endif
    ShutdownAudio();
    CloseDisplay();
    SDL_Quit();
    std::exit(status);
}
