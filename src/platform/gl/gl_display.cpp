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
//
// The window itself, its events and its screen belong to the host (surface.h); everything here is
// the same for the desktop, the capture tool and the page.
#include "platform/gl/gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/pacing/deadline_sleep.h"
#include "platform/core/pacing/pacer.h"
#include "platform/core/pacing/pacing_choice.h"
#include "platform/core/pacing/vblank_pacer.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/gl/batch.h"
#include "platform/gl/draw_setup.h"
#include "platform/gl/draw_state.h"
#include "platform/gl/frame_target.h"
#include "platform/gl/frames_in_flight.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/image_textures.h"
#include "platform/gl/pause_sign.h"
#include "platform/gl/present_shader.h"
#include "platform/gl/surface.h"

namespace {

std::string title;
DisplaySurface* surface = nullptr;   // made: the window and its context exist
bool shown = false;          // OpenDisplay has shown the window; until then it is only prepared
FrameTarget target;
PresentShader sharp;         // the scaled frame's program: nearest at a whole multiple, else sharp-bilinear
bool force_target = false;   // the offscreen target even at 1:1 (tests and benchmarks compare)
bool direct = false;         // this frame is drawn straight into the window's back buffer
bool vsync = false;          // swaps wait for the vertical blank; vblank_pacer keeps 60 updates a second
bool pacing = true;
bool unseen = false;         // nobody looks at the window: full screen would only cost a copy
bool skip_asked = false;     // SkipDrawing(true): the rules' drawing is dropped ...
bool skipped = false;        // ... and the drawing made is set aside (its calls see it not ready)
bool kept = false;           // the target holds the frame the pause shows
int kept_w = 0, kept_h = 0;  // the drawable it was last shown on
FramePacer pacer;
VblankPacer vblank_pacer;
FramesInFlight in_flight;    // unpaced presents wait for the frame before (memory stays bounded)
DisplayHooks hooks;

bool Fail(const std::string& what) {
    std::fprintf(stderr, "zingorbals: cannot open the display: %s\n", what.c_str());
    CloseDisplay();
    return false;
}

uint32_t Ticks() {
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Both pacers start over: the display has opened, or is seen again, or pacing is back on.
void StartPacing() {
    pacer.Start(Ticks());
    vblank_pacer.Start(Now(), surface ? surface->RefreshRate() : 0);
}

void ChooseVsync() {
    PaceBy by = ChoosePacing(surface->RefreshRate(), [] { return surface->SetSwapInterval(1); },
                             surface->Unseen());
    const bool was = vsync;
    vsync = by == PaceBy::VerticalBlank;
    if (!vsync) surface->SetSwapInterval(0);
    if (vsync != was) StartPacing();
}

bool PauseAsked() { return hooks.paused && hooks.paused(); }

// Picks where the next frame is drawn and binds it: the target while a pause is asked for, so
// that the frame can be kept and shown again as long as the pause lasts.
void ChooseTarget() {
    int dw = 0, dh = 0;
    surface->DrawableSize(dw, dh);
    direct = !force_target && !PauseAsked() && dw == kDisplayWidth && dh == kDisplayHeight;
    target.Bind(direct);
}

// Shows the offscreen target on the window's drawable, scaled to fit with its aspect kept and
// black bars around it.
void ShowFrameTarget() {
    if (direct || unseen) return;   // unseen: the target is read, never looked at
    int dw = 0, dh = 0;
    surface->DrawableSize(dw, dh);
    target.Bind(true);
    DrawLetterboxed(target.texture(), dw, dh, sharp);
}

// The kept frame with the pause's sign over it, on the drawable as it is now.
void ShowKeptFrame() {
    surface->DrawableSize(kept_w, kept_h);
    target.Bind(true);
    DrawLetterboxed(target.texture(), kept_w, kept_h, sharp);
    DrawPauseSign(kept_w, kept_h);
}

// A pause is asked for and this frame is in the target: it is kept, and shown in place of the
// frame alone.
bool KeepFrame() {
    if (!PauseAsked() || direct || HostRunEnding()) return false;
    kept = true;
    if (hooks.holding) hooks.holding(true);
    ShowKeptFrame();
    return true;
}

void LetKeptFrameGo() {
    kept = false;
    if (hooks.holding) hooks.holding(false);
    StartPacing();
}

// The desktop's pause: the kept frame stays on show (drawn again at once where the window
// changes size, and four times a second for a window system that does not keep it) until the
// pause ends or the program is to.
void WaitWhilePaused() {
    double shown = Now();
    while (PauseAsked() && !HostRunEnding()) {
        int dw = 0, dh = 0;
        surface->DrawableSize(dw, dh);
        if (!surface->Unseen() && (dw != kept_w || dh != kept_h || Now() - shown >= 250)) {
            ShowKeptFrame();
            surface->Swap();
            shown = Now();
        }
        surface->WaitEvent(50);
    }
    LetKeptFrameGo();
}

// The first frame of a context: the driver makes its shader variants on first use, so draw one
// of every kind now into both targets instead of during the intro.
void WarmUp() {
    const bool forced = force_target;   // the owner's choice stays
    force_target = true;
    ChooseTarget();
    ApplyDrawState();
    WarmUpDrawing();
    ShowFrameTarget();   // the plain scaled path
    force_target = forced;
    target.Bind(true);
    ApplyDrawState();
    WarmUpDrawing();
    Cls();   // a page may show the canvas before the first frame: black, as it will start
    glFinish();
}

// The pacer's deadline for the frame being presented now, a whole millisecond of the clock Ticks
// reads; none where it has already passed (the pacer then starts over from now).
std::optional<std::chrono::steady_clock::time_point> PresentDeadline() {
    using namespace std::chrono;
    const auto now_ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    const uint32_t left = pacer.Advance((uint32_t)now_ms.count());
    if (left == 0) return std::nullopt;
    return steady_clock::time_point(now_ms + milliseconds(left));
}

// Minimised or hidden: nothing advances and nothing is drawn until the window is seen again, or
// the program is to end.
void SleepWhileUnseen() {
    if (!hooks.visibility || !surface->Unseen() || HostRunEnding()) return;
    hooks.visibility(false);
    while (surface->Unseen() && !HostRunEnding()) surface->WaitEvent(250);
    hooks.visibility(true);
    StartPacing();
}

}  // namespace

void SetWindowTitle(const std::string& t) {
    title = t;
    if (surface) surface->SetTitle(title);
}

bool PrepareDisplay() {
    if (surface) return true;
    std::string error;
    if (!HostSurface().Make(title, error)) {
        std::fprintf(stderr, "zingorbals: cannot open the display: %s\n", error.c_str());
        HostSurface().Free();
        return false;
    }
    surface = &HostSurface();
    if (!target.Make(kFrameTargetFormat)) return Fail("no frame target (framebuffer objects)");
    if (!StartDrawing()) return Fail("no GLSL programs or buffer objects");
    in_flight.Start();
    // For the tests that compare GL implementations: which one drew.
    if (std::getenv("ZINGORBALS_GL_INFO"))
        std::fprintf(stderr, "zingorbals: GL renderer %s\n", (const char*)glGetString(GL_RENDERER));
    WarmUp();
    SkipDrawing(skip_asked);
    return true;
}

bool OpenDisplay(bool fullscreen) {
    if (surface && shown) return true;
    if (!PrepareDisplay()) return false;
    // Desktop full screen: the picture is scaled, the monitor's mode is never switched.
    std::string error;
    if (!surface->Show(fullscreen && !unseen, error)) return Fail(error);
    if (surface->Fullscreen()) sharp.Make();   // now rather than in the first frames
    shown = true;
    ChooseVsync();

    ChooseTarget();
    ApplyDrawState();
    Cls();
    ShowFrameTarget();
    surface->Swap();
    ChooseTarget();
    ApplyDrawState();
    StartPacing();
    return true;
}

void CloseDisplay() {
    if (skipped) SetDrawingReady(true);   // made, so freed below
    skipped = false;
    if (surface) {
        if (DrawingReady()) StopDrawing();
        in_flight.Stop();
        sharp.Free();
        target.Free();
        surface->Free();
        surface = nullptr;
    }
    shown = false;
    direct = false;
    vsync = false;
    kept = false;
}

void ToggleFullscreen() {
    if (!surface || !shown || unseen) return;
    FlushBatch();
    surface->SetFullscreen(!surface->Fullscreen());
    ChooseVsync();
}

bool DisplayFullscreen() { return surface && surface->Fullscreen(); }

void HidePointer() {
    if (surface) surface->HidePointer();
}
int DisplayWidth() { return kDisplayWidth; }
int DisplayHeight() { return kDisplayHeight; }

void Present() {
    if (skipped && shown) {
        // Nothing was drawn: the present still counts, and the run's side of it happens.
        HostFrameDrawn();
        if (hooks.present_observer) hooks.present_observer();
        if (hooks.frame_end) hooks.frame_end();
        surface->PumpEvents();
        HostFrameShown();
        return;
    }
    if (!surface || !shown || !DrawingReady()) {
        if (hooks.frame_end) hooks.frame_end();
        HostSurface().PumpEvents();
        return;
    }
    // The clock's deadline is the present's, taken as the program presents: the time the GL then
    // takes to finish the frame (its rasterizers held up on a busy machine) delays this frame
    // alone, instead of starting the deadlines of all the frames after it over.
    const bool by_clock = pacing && !vsync;
    const auto deadline = by_clock ? PresentDeadline() : std::nullopt;
    FlushBatch();
    HostFrameDrawn();
    if (hooks.present_observer) hooks.present_observer();
    if (KeepFrame()) {
        surface->Swap();
        if (hooks.wait_while_paused) WaitWhilePaused();
    } else if (pacing && vsync) {
        if (vblank_pacer.ShowFrame()) {
            ShowFrameTarget();
            surface->Swap();
            // Until the next update's time, with the same wait as the clock's deadlines.
            using namespace std::chrono;
            const auto now = steady_clock::now();
            const duration<double, std::milli> wait(
                vblank_pacer.AfterSwap(duration<double, std::milli>(now.time_since_epoch()).count()));
            if (wait.count() > 0) SleepUntilDeadline(now + duration_cast<steady_clock::duration>(wait));
        }
    } else {
        ShowFrameTarget();
        if (by_clock) {
            // The frame is finished before the wait, so the swap after it is only the copy: how
            // long the drawing took no longer shifts when the frame appears.
            glFinish();
            if (deadline) SleepUntilDeadline(*deadline);
        }
        surface->Swap();
        if (!pacing) in_flight.FrameSent();
    }
    if (hooks.frame_end) hooks.frame_end();
    surface->PumpEvents();
    SleepWhileUnseen();
    // The run ends here, with the frame's events in, rather than inside the event pump.
    HostFrameShown();
    ChooseTarget();
    ApplyDrawState();
}

void SetDisplayHooks(DisplayHooks h) { hooks = std::move(h); }

bool ShowPausedFrame() {
    if (!kept) return false;
    while (surface->WaitEvent(0)) {
    }
    if (!PauseAsked() || HostRunEnding()) {
        LetKeptFrameGo();
        ChooseTarget();
        ApplyDrawState();
        return false;
    }
    int dw = 0, dh = 0;
    surface->DrawableSize(dw, dh);
    if (dw != kept_w || dh != kept_h) ShowKeptFrame();
    return true;
}

bool DisplayPaused() { return kept; }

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
    // stores pixels), reordered here: several times cheaper than the driver's conversion. WebGL
    // reads RGBA only.
    if (direct || kFrameTargetFormat == GL_RGBA) {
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
    if (!surface || !DrawingReady()) return;
    FlushBatch();
    ChooseTarget();
    ApplyDrawState();
}

void SetWindowUnseen(bool on) { unseen = on; }

void SkipDrawing(bool on) {
    skip_asked = on;
    if (!surface || (!DrawingReady() && !skipped)) return;   // applied once the drawing is made
    if (on && !skipped) {
        FlushBatch();
        SetDrawingReady(false);
        skipped = true;
    } else if (!on && skipped) {
        SetDrawingReady(true);
        skipped = false;
        if (shown) {
            ChooseTarget();
            ApplyDrawState();
        }
    }
}

size_t CachedImageTextures() { return ImageTextureCount(); }

void UseImageTrimming(bool on) { SetImageTrimming(on); }

void SetFramePacing(bool on) {
    if (on && !pacing) StartPacing();
    pacing = on;
    if (surface) surface->SetSwapInterval(on && vsync ? 1 : 0);
}

void* GlFunction(const char* name) { return HostSurface().ProcAddress(name); }
