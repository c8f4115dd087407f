#pragma once
// What each host gives the display: a window (or a canvas) with an OpenGL context on it, and the
// few things only the window system knows. The display does everything else (drawing, the frame
// target, scaling, pacing, read-back) the same way for every host.
#include <string>

class DisplaySurface {
public:
    virtual ~DisplaySurface() = default;
    // Makes the window, still hidden, and its GL context, current. False with what failed.
    virtual bool Make(const std::string& title, std::string& error) = 0;
    virtual void Free() = 0;                                 // the context and the window go
    virtual void* ProcAddress(const char* name) = 0;         // a GL function of the context
    virtual void SetTitle(const std::string& title) = 0;
    // Shows the window: full screen (the desktop's size, scaled) or placed to fit the screen.
    virtual bool Show(bool fullscreen, std::string& error) = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool Fullscreen() = 0;
    virtual bool Unseen() = 0;                               // minimised or hidden
    virtual void DrawableSize(int& w, int& h) = 0;           // in pixels
    virtual int RefreshRate() = 0;                           // Hz; 0 where unknown
    virtual bool SetSwapInterval(int interval) = 0;          // false where it cannot be set
    virtual void Swap() = 0;
    virtual void HidePointer() = 0;
    // The window system's events since the last call, into the input state (one batch a frame).
    virtual void PumpEvents() = 0;
    // Waits up to `timeout_ms` for one event and handles it (the display waits while unseen or
    // paused); false where none came.
    virtual bool WaitEvent(int timeout_ms) = 0;
};

// The host's surface, HostSurface(), is one of the things each host defines (platform/host.h).
