// The window or full screen, the 800 x 600 frame target and presenting it, paced to 60 a second.
//
// Every frame is drawn into an 800 x 600 offscreen target. Present copies it to the window's
// drawable: a framebuffer blit where it fits 1:1, a textured quad where it must be scaled (desktop
// full screen, HiDPI). On llvmpipe both are a textured draw of 480,000 pixels (the window's buffer
// never takes the plain row copy that a blit between two textures gets); the blit costs about
// two thirds of the quad. The target holds the picture top row first, as the window's buffer
// does (draw.cpp projects accordingly): the blit then turns nothing over, and reading the frame
// back needs no reordering of rows.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/pacer.h"
#include "platform/display.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/internal.h"

namespace {

PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;   // optional: the cheap way to show the target 1:1

std::string title;
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
GLuint frame_fbo = 0;
GLuint frame_texture = 0;
bool use_blit = true;      // off: the textured quad even at 1:1 (tests and benchmarks compare)
bool vsync = false;        // the swap itself waits for a 60 Hz vertical blank
bool pacing = true;
FramePacer pacer;
DisplayHooks hooks;

template <class F>
bool Load(F& fn, const char* name, const char* ext_name) {
    fn = (F)SDL_GL_GetProcAddress(name);
    if (!fn) fn = (F)SDL_GL_GetProcAddress(ext_name);
    return fn != nullptr;
}

bool LoadFramebufferFunctions() {
    return Load(genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT") &&
           Load(bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") &&
           Load(framebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") &&
           Load(checkFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT") &&
           Load(deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT") &&
           (Load(blitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT") || true);
}

bool MakeFrameTarget() {
    // Stored BGRA like the window's buffer (the driver picks the layout from the format given).
    frame_texture = NewTexture(kDisplayWidth, kDisplayHeight, GL_BGRA, nullptr);
    genFramebuffers(1, &frame_fbo);
    bindFramebuffer(GL_FRAMEBUFFER, frame_fbo);
    framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame_texture, 0);
    return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool Fail(const char* what) {
    std::fprintf(stderr, "zingorbals: cannot open the display: %s: %s\n", what, SDL_GetError());
    CloseDisplay();
    return false;
}

// Vertical-blank pacing only where it gives exactly 60 frames a second; everywhere else the
// millisecond limiter keeps motion at the intended speed.
bool ChooseVsync(bool fullscreen) {
    if (fullscreen) {
        SDL_DisplayMode mode;
        int index = SDL_GetWindowDisplayIndex(window);
        if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate == 60 &&
            SDL_GL_SetSwapInterval(1) == 0)
            return true;
    }
    SDL_GL_SetSwapInterval(0);
    return false;
}

// Binds the offscreen target for the next frame's drawing.
void ChooseTarget() { bindFramebuffer(GL_FRAMEBUFFER, frame_fbo); }

// Shows the offscreen target on the window's drawable: 1:1 when it fits exactly, otherwise scaled
// to fit with its aspect kept and black bars around it.
void ShowFrameTarget() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    double scale = std::min((double)dw / kDisplayWidth, (double)dh / kDisplayHeight);
    int w = (int)(kDisplayWidth * scale + 0.5), h = (int)(kDisplayHeight * scale + 0.5);
    int x = (dw - w) / 2, y = (dh - h) / 2;
    bool exact = w == kDisplayWidth && h == kDisplayHeight;

    glDisable(GL_SCISSOR_TEST);
    if (exact && blitFramebuffer && use_blit) {
        bindFramebuffer(GL_READ_FRAMEBUFFER, frame_fbo);
        bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (dw != w || dh != h) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Target row 0 is the top: turned over into the window's bottom-up rows.
        blitFramebuffer(0, 0, w, h, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        bindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(x, y, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, frame_texture);
    // Whole multiples (HiDPI) stay crisp; other scales are smoothed.
    bool whole = w % kDisplayWidth == 0 && h % kDisplayHeight == 0;
    GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_TRIANGLE_STRIP);   // texture row 0 is the picture's top
    glTexCoord2f(0, 1); glVertex2f(-1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, -1);
    glTexCoord2f(0, 0); glVertex2f(-1, 1);
    glTexCoord2f(1, 0); glVertex2f(1, 1);
    glEnd();
}

}  // namespace

void SetWindowTitle(const std::string& t) {
    title = t;
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

bool OpenDisplay(bool fullscreen) {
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

    // Desktop full screen: the picture is scaled, the monitor's mode is never switched.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kDisplayWidth, kDisplayHeight, flags);
    if (!window) return Fail("window");
    context = SDL_GL_CreateContext(window);
    if (!context) return Fail("OpenGL context");
    if (SDL_GL_MakeCurrent(window, context) != 0) return Fail("OpenGL context");
    if (!LoadFramebufferFunctions()) return Fail("no framebuffer objects");
    if (!MakeFrameTarget()) return Fail("frame target incomplete");
    vsync = ChooseVsync(fullscreen);

    ChooseTarget();
    StartDrawing();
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
        if (frame_fbo) deleteFramebuffers(1, &frame_fbo);
        if (frame_texture) glDeleteTextures(1, &frame_texture);
        frame_fbo = 0;
        frame_texture = 0;
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

void HidePointer() { SDL_ShowCursor(SDL_DISABLE); }
int DisplayWidth() { return kDisplayWidth; }
int DisplayHeight() { return kDisplayHeight; }

void Present() {
    if (!window || !DrawingReady()) {
        if (hooks.frame_end) hooks.frame_end();
        PumpEvents();
        return;
    }
    FlushBatch();
    if (hooks.present_observer) hooks.present_observer();
    ShowFrameTarget();
    // A minimised or hidden window may stop waiting for the vertical blank; the clock paces it.
    bool unseen = SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
    if (pacing && (!vsync || unseen)) {
        pacer.Advance(SDL_GetTicks());
        for (;;) {
            int32_t left = (int32_t)(pacer.deadline() - SDL_GetTicks());
            if (left <= 0) break;
            SDL_Delay((Uint32)left);
        }
    }
    SDL_GL_SwapWindow(window);
    if (hooks.frame_end) hooks.frame_end();
    ChooseTarget();
    ApplyDrawState();
    PumpEvents();
}

void SetDisplayHooks(DisplayHooks h) { hooks = std::move(h); }

void ReadFramePixels(std::vector<uint8_t>& rgba) {
    rgba.resize((size_t)kDisplayWidth * kDisplayHeight * 4);
    if (!DrawingReady()) {
        std::fill(rgba.begin(), rgba.end(), 0);
        return;
    }
    FlushBatch();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA is how the target stores pixels: read as stored and reorder here, which is several
    // times cheaper than the driver's conversion. The target's row 0 is the top of the picture.
    glReadPixels(0, 0, kDisplayWidth, kDisplayHeight, GL_BGRA, GL_UNSIGNED_BYTE, rgba.data());
    // Four pixels at a time: B G R A in memory, read little-endian, swap the low and third bytes.
    typedef uint32_t Pixels __attribute__((vector_size(16)));
    for (size_t i = 0; i < rgba.size(); i += sizeof(Pixels)) {
        Pixels v;
        std::memcpy(&v, &rgba[i], sizeof v);
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(&rgba[i], &v, sizeof v);
    }
}

void ForceFrameTarget(bool on) { use_blit = !on; }

void SetFramePacing(bool on) {
    if (on && !pacing) pacer.Start(SDL_GetTicks());
    pacing = on;
    if (window) SDL_GL_SetSwapInterval(on && vsync ? 1 : 0);
}
