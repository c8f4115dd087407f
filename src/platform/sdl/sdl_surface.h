#pragma once
// The display's surface as an SDL2 window with an OpenGL 2.1 context: the desktop's window (Linux,
// Windows) and the capture tool's offscreen one. The page's canvas is one too, with WebGL's
// settings (web/canvas_surface.cpp).
#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/gl/surface.h"

// A sign beyond SDL's window flags that nobody sees the window (on Wayland: no frame callbacks).
class VisibilityWatch {
public:
    virtual ~VisibilityWatch() = default;
    virtual void Attach(SDL_Window* window) = 0;   // the window is made
    virtual void Detach() = 0;                     // it is about to go
    virtual void BeforeSwap() = 0;
    virtual bool Unseen() = 0;
};

class SdlSurface : public DisplaySurface {
public:
    // Called once the window is made, still hidden (the desktop gives it its icon).
    std::function<void(SDL_Window*)> window_made;
    // The desktop's, where the window system has a sign of its own; none elsewhere.
    std::unique_ptr<VisibilityWatch> watch;

    bool Make(const std::string& title, std::string& error) override;
    void Free() override;
    void* ProcAddress(const char* name) override;
    void SetTitle(const std::string& title) override;
    bool Show(bool fullscreen, std::string& error) override;
    void SetFullscreen(bool on) override;
    bool Fullscreen() override;
    bool Unseen() override;
    void DrawableSize(int& w, int& h) override;
    int RefreshRate() override;
    bool SetSwapInterval(int interval) override;
    void Swap() override;
    void HidePointer() override;
    void PumpEvents() override;
    bool WaitEvent(int timeout_ms) override;

protected:
    // The context's attributes, set before the window is made.
    virtual void SetAttributes();
    virtual Uint32 WindowFlags();
    // Where the window goes when shown, and back from full screen where the player had neither
    // resized nor maximised it.
    virtual void Place();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    struct WindowSize {
        int w = 0, h = 0;
        bool maximised = false;
    };
    WindowSize placed_;     // what Place gave the window
    WindowSize windowed_;   // the window as it was before full screen
};
