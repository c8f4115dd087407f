// The window or full screen, where each frame is drawn, presenting it, paced to 60 a second.
//
// Where the window's drawable is exactly 800 x 600 the frame is drawn straight into its back
// buffer: on llvmpipe any copy into the window's buffer is a textured draw of the whole frame,
// which costs more than most frames' drawing. Anywhere else (desktop full screen, HiDPI, a window
// shrunk to fit a small screen) the frame goes to an 800 x 600 offscreen target that Present
// scales to fit: exact nearest at a whole multiple, sharp-bilinear otherwise.
//
// The heavy parts (the GL driver, the context, the drawing's shader variants) are made while the
// window is still hidden, before the start-up question, so the first intro frame comes at once.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/input_state.h"
#include "platform/core/pacer.h"
#include "platform/core/presentation.h"
#include "platform/display.h"
#include "platform/gl/frame_target.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/internal.h"
#include "platform/gl/present_shader.h"

namespace {

std::string title;
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool shown = false;          // OpenDisplay has shown the window; until then it is only prepared
FrameTarget target;
PresentShader sharp;         // sharp-bilinear scaling; absent on drivers without GLSL
bool force_target = false;   // the offscreen target even at 1:1 (tests and benchmarks compare)
bool direct = false;         // this frame is drawn straight into the window's back buffer
bool vsync = false;          // the swap itself waits for a 60 Hz vertical blank
bool pacing = true;
bool unseen = false;         // nobody looks at the window: full screen would only cost a copy
FramePacer pacer;
DisplayHooks hooks;

bool Fail(const char* what) {
    std::fprintf(stderr, "zingorbals: cannot open the display: %s: %s\n", what, SDL_GetError());
    CloseDisplay();
    return false;
}

bool Fullscreen() { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN; }

bool Unseen() { return SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }

void ChooseVsync() {
    SDL_DisplayMode mode{};
    int index = SDL_GetWindowDisplayIndex(window);
    int hz = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 ? mode.refresh_rate : 0;
    PaceBy by = ChoosePacing(Fullscreen(), hz, [] { return SDL_GL_SetSwapInterval(1) == 0; }, Unseen());
    vsync = by == PaceBy::VerticalBlank;
    if (!vsync) SDL_GL_SetSwapInterval(0);
}

// Picks where the next frame is drawn and binds it.
void ChooseTarget() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    direct = !force_target && dw == kDisplayWidth && dh == kDisplayHeight;
    target.Bind(direct);
}

// Shows the offscreen target on the window's drawable, scaled to fit with its aspect kept and
// black bars around it.
void ShowFrameTarget() {
    if (direct) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    target.Bind(true);
    DrawLetterboxed(target.texture(), dw, dh, &sharp);
}

// Where the window goes: 800 x 600 centred where that fits the screen's usable area with the
// window's borders, otherwise shrunk to fit it (the picture is then scaled).
void PlaceWindow() {
    int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = 32;   // not known until a window manager has framed it: a usual title bar
        left = right = bottom = 2;
    }
    const WindowFit fit = FitWindow(usable.w - left - right, usable.h - top - bottom);
    SDL_SetWindowSize(window, fit.w, fit.h);
    SDL_SetWindowPosition(window, usable.x + left + (usable.w - left - right - fit.w) / 2,
                          usable.y + top + (usable.h - top - bottom - fit.h) / 2);
}

// The first frame of a context: the driver makes its shader variants on first use, so draw one
// of every kind now into both targets instead of during the intro.
void WarmUp() {
    force_target = true;
    ChooseTarget();
    ApplyDrawState();
    WarmUpDrawing();
    ShowFrameTarget();   // the plain scaled path
    force_target = false;
    target.Bind(true);
    ApplyDrawState();
    WarmUpDrawing();
    glFinish();
}

void SleepUntilDeadline() {
    pacer.Advance(SDL_GetTicks());
    for (;;) {
        int32_t left = (int32_t)(pacer.deadline() - SDL_GetTicks());
        if (left <= 0) return;
        // The scheduler may oversleep by a millisecond or more (much more on a busy machine):
        // sleep coarsely, then wait out the last stretch on the clock.
        if (left > 2)
            SDL_Delay((Uint32)(left - 2));
        else
            SDL_Delay(0);
    }
}

// Minimised or hidden: nothing advances and nothing is drawn until the window is seen again.
void SleepWhileUnseen() {
    if (!hooks.visibility || !Unseen()) return;
    hooks.visibility(false);
    while (Unseen() && !Input().ClosePending()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
    }
    hooks.visibility(true);
    pacer.Start(SDL_GetTicks());
}

}  // namespace

void SetWindowTitle(const std::string& t) {
    title = t;
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

bool PrepareDisplay() {
    if (window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zingorbals: cannot open the display: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kDisplayWidth, kDisplayHeight, flags);
    if (!window) return Fail("window");
    if (hooks.window_made) hooks.window_made(window);
    context = SDL_GL_CreateContext(window);
    if (!context) return Fail("OpenGL context");
    if (SDL_GL_MakeCurrent(window, context) != 0) return Fail("OpenGL context");
    // Stored BGRA like the window's buffer (the driver picks the layout from the format given).
    if (!target.Make(GL_BGRA)) return Fail("no frame target (framebuffer objects)");
    StartDrawing();
    WarmUp();
    return true;
}

bool OpenDisplay(bool fullscreen) {
    if (window && shown) return true;
    if (!PrepareDisplay()) return false;
    // Desktop full screen: the picture is scaled, the monitor's mode is never switched.
    if (fullscreen && !unseen) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return Fail("full screen");
        sharp.Make();   // now rather than in the first frames
    } else {
        PlaceWindow();
    }
    SDL_ShowWindow(window);
    shown = true;
    ChooseVsync();

    ChooseTarget();
    ApplyDrawState();
    Cls();
    ShowFrameTarget();
    SDL_GL_SwapWindow(window);
    ChooseTarget();
    ApplyDrawState();
    pacer.Start(SDL_GetTicks());
    return true;
}

void CloseDisplay() {
    if (context) {
        if (DrawingReady()) StopDrawing();
        sharp.Free();
        target.Free();
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    shown = false;
    direct = false;
    vsync = false;
}

void ToggleFullscreen() {
    if (!window || !shown || unseen) return;
    FlushBatch();
    const bool full = Fullscreen();
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full) PlaceWindow();
    ChooseVsync();
}

bool DisplayFullscreen() { return window && Fullscreen(); }

void HidePointer() { SDL_ShowCursor(SDL_DISABLE); }
int DisplayWidth() { return kDisplayWidth; }
int DisplayHeight() { return kDisplayHeight; }

void Present() {
    if (!window || !shown || !DrawingReady()) {
        if (hooks.frame_end) hooks.frame_end();
        PumpEvents();
        return;
    }
    FlushBatch();
    if (hooks.present_observer) hooks.present_observer();
    ShowFrameTarget();
    if (pacing && !vsync) {
        // The frame is finished before the wait, so the swap after it is only the copy: how long
        // the drawing took no longer shifts when the frame appears.
        glFinish();
        SleepUntilDeadline();
    }
    SDL_GL_SwapWindow(window);
    if (hooks.frame_end) hooks.frame_end();
    PumpEvents();
    SleepWhileUnseen();
    ChooseTarget();
    ApplyDrawState();
}

void SetDisplayHooks(DisplayHooks h) { hooks = std::move(h); }

bool InputAllowed(InputKind kind, int key, bool to_rules) {
    return !hooks.input_filter || hooks.input_filter(kind, key, to_rules);
}

void ReadFramePixels(std::vector<uint8_t>& rgba) {
    rgba.resize((size_t)kDisplayWidth * kDisplayHeight * 4);
    if (!DrawingReady()) {
        std::fill(rgba.begin(), rgba.end(), 0);
        return;
    }
    FlushBatch();
    static std::vector<uint8_t> raw;   // kept: fresh megabytes each call cost page faults
    raw.resize(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = (size_t)kDisplayWidth * 4;
    // On llvmpipe the window's buffer reads fastest as RGBA, the target's texture as BGRA (how it
    // stores pixels), reordered here: several times cheaper than the driver's conversion.
    if (direct) {
        glReadPixels(0, 0, kDisplayWidth, kDisplayHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        // GL's row 0 is the bottom of the picture.
        for (int y = 0; y < kDisplayHeight; y++)
            std::memcpy(&rgba[(size_t)y * row], &raw[(size_t)(kDisplayHeight - 1 - y) * row], row);
        return;
    }
    glReadPixels(0, 0, kDisplayWidth, kDisplayHeight, GL_BGRA, GL_UNSIGNED_BYTE, raw.data());
    // Four pixels at a time: B G R A in memory, read little-endian, swap the low and third bytes.
    typedef uint32_t Pixels __attribute__((vector_size(16)));
    for (int y = 0; y < kDisplayHeight; y++) {
        const uint8_t* src = &raw[(size_t)(kDisplayHeight - 1 - y) * row];
        uint8_t* dst = &rgba[(size_t)y * row];
        for (size_t i = 0; i < row; i += sizeof(Pixels)) {
            Pixels v;
            std::memcpy(&v, src + i, sizeof v);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(dst + i, &v, sizeof v);
        }
    }
}

void ForceFrameTarget(bool on) {
    force_target = on;
    if (!window || !DrawingReady()) return;
    FlushBatch();
    ChooseTarget();
    ApplyDrawState();
}

void SetWindowUnseen(bool on) { unseen = on; }

void SetFramePacing(bool on) {
    if (on && !pacing) pacer.Start(SDL_GetTicks());
    pacing = on;
    if (window) SDL_GL_SetSwapInterval(on && vsync ? 1 : 0);
}
