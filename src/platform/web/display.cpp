// The page's display: the canvas, through WebGL. The drawing itself (draw.cpp) and the input
// (input.cpp) are the OpenGL display's own, run on emscripten's emulation of the fixed-function
// pipeline; this file replaces the desktop's window, pacing and presenting.
//
// Where the canvas's drawing buffer is exactly 800 x 600 the frame is drawn straight into it.
// Anywhere else (the Fullscreen API, a HiDPI screen) it goes to an 800 x 600 offscreen target
// that Present scales to fit with black bars: exact nearest at a whole multiple, sharp-bilinear
// otherwise, as on the desktop.
//
// Present never waits: the page's main loop (src/web/main.cpp) decides when frames run, from the
// browser's animation frames, and the browser shows the canvas when the callback returns.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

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
bool shown = false;
FrameTarget target;
PresentShader sharp;
bool force_target = false;
bool direct = false;   // this frame is drawn straight into the canvas's drawing buffer
DisplayHooks hooks;

bool Fail(const char* what) {
    std::fprintf(stderr, "zingorbals: cannot open the display: %s: %s\n", what, SDL_GetError());
    CloseDisplay();
    return false;
}

bool Fullscreen() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN); }

void ChooseTarget() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    direct = !force_target && dw == kDisplayWidth && dh == kDisplayHeight;
    target.Bind(direct);
}

void ShowFrameTarget() {
    if (direct) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    target.Bind(true);
    DrawLetterboxed(target.texture(), dw, dh, &sharp);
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
    // WebGL 1 (OpenGL ES 2); an opaque canvas without multisampling, so every pixel is exactly
    // what was drawn.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              kDisplayWidth, kDisplayHeight, flags);
    if (!window) return Fail("canvas");
    if (hooks.window_made) hooks.window_made(window);
    context = SDL_GL_CreateContext(window);
    if (!context) return Fail("WebGL context");
    if (SDL_GL_MakeCurrent(window, context) != 0) return Fail("WebGL context");
    if (!target.Make(GL_RGBA)) return Fail("no frame target");   // WebGL takes only RGBA
    sharp.Make();
    StartDrawing();
    ChooseTarget();
    ApplyDrawState();
    Cls();
    return true;
}

bool OpenDisplay(bool fullscreen) {
    if (window && shown) return true;
    if (!PrepareDisplay()) return false;
    // Only granted during a click or key press; otherwise the page stays as it is, which loses
    // nothing (F11 or Alt+Enter asks again).
    if (fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    shown = true;
    ChooseTarget();
    ApplyDrawState();
    Cls();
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
}

void ToggleFullscreen() {
    if (!window || !shown) return;
    FlushBatch();
    SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DisplayFullscreen() { return Fullscreen(); }

void HidePointer() {}   // the page keeps the pointer: it is needed for the page around the canvas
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
    if (hooks.frame_end) hooks.frame_end();
    PumpEvents();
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
    static std::vector<uint8_t> raw;
    raw.resize(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kDisplayWidth, kDisplayHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = (size_t)kDisplayWidth * 4;   // GL's row 0 is the picture's bottom
    for (int y = 0; y < kDisplayHeight; y++)
        std::memcpy(&rgba[(size_t)y * row], &raw[(size_t)(kDisplayHeight - 1 - y) * row], row);
}

void ForceFrameTarget(bool on) {
    force_target = on;
    if (!window || !DrawingReady()) return;
    FlushBatch();
    ChooseTarget();
    ApplyDrawState();
}

void SetFramePacing(bool) {}   // the page's main loop paces the frames
void SetWindowUnseen(bool) {}   // the page's canvas is always on view
