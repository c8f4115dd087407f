#include "platform/sdl/sdl_surface.h"

#include <algorithm>

#include "platform/core/screen/letterbox.h"
#include "platform/display.h"
#include "platform/sdl/events.h"

namespace {
// Returns false so that a caller can fail in one statement. SDL keeps one current error text, so
// it is read before another SDL call can replace it.
bool Failed(const char* what, std::string& error) {
    error = std::string(what) + ": " + SDL_GetError();
    return false;
}
}  // namespace

void SdlSurface::SetAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

// The player may resize and maximise the window: the picture is scaled to fit it as in full screen.
Uint32 SdlSurface::WindowFlags() {
    return SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
}

bool SdlSurface::Make(const std::string& title, std::string& error) {
    if (window_) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SetAttributes();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth,
                               kDisplayHeight, WindowFlags());
    if (!window_) return Failed("window", error);
    // Smaller than a quarter of the picture, nothing in it can be made out.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE)
        SDL_SetWindowMinimumSize(window_, kDisplayWidth / 4, kDisplayHeight / 4);
    if (window_made) window_made(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) return Failed("OpenGL context", error);
    if (watch) watch->Attach(window_);
    return true;
}

void SdlSurface::Free() {
    if (watch && window_) watch->Detach();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void* SdlSurface::ProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlSurface::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlSurface::Show(bool fullscreen, std::string& error) {
    if (fullscreen) {
        // This mode keeps the desktop's resolution. On failure the window stays hidden.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return Failed("full screen", error);
    } else {
        Place();
    }
    SDL_ShowWindow(window_);
    return true;
}

// Back from full screen the window is as the player left it: maximised, or of the size they gave
// it; placed again where they had not touched it.
void SdlSurface::SetFullscreen(bool on) {
    if (on && !Fullscreen()) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        windowed_.maximised = flags & SDL_WINDOW_MAXIMIZED;
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (on) return;
    if (windowed_.maximised)
        SDL_MaximizeWindow(window_);
    else if (windowed_.w > 0 && (windowed_.w != placed_.w || windowed_.h != placed_.h))
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    else
        Place();
    windowed_ = {};
}

// SDL's desktop full screen value contains this bit, so one test covers both kinds of full screen.
bool SdlSurface::Fullscreen() { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN); }

bool SdlSurface::Unseen() {
    return window_ && ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) ||
                       (watch && watch->Unseen()));
}

void SdlSurface::DrawableSize(int& w, int& h) { SDL_GL_GetDrawableSize(window_, &w, &h); }

int SdlSurface::RefreshRate() {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    // 0 stands for an unknown rate, which SDL itself also reports that way.
    return index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 ? mode.refresh_rate : 0;
}

bool SdlSurface::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void SdlSurface::Swap() {
    if (watch) watch->BeforeSwap();
    SDL_GL_SwapWindow(window_);
}

void SdlSurface::HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

void SdlSurface::PumpEvents() { PumpSdlEvents(); }

bool SdlSurface::WaitEvent(int timeout_ms) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeout_ms)) return false;
    HandleEvent(e);
    return true;
}

// 800 x 600 centred where that fits the screen's usable area with the window's borders, otherwise
// shrunk to fit it (the picture is then scaled).
void SdlSurface::Place() {
    int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        top = 32;   // not known until a window manager has framed it: a usual title bar
        left = right = bottom = 2;
    }
    const WindowFit fit = FitWindow(usable.w - left - right, usable.h - top - bottom);
    SDL_SetWindowSize(window_, fit.w, fit.h);
    placed_ = {fit.w, fit.h, false};
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - fit.w) / 2,
                          usable.y + top + (usable.h - top - bottom - fit.h) / 2);
}
