// The page's surface: the canvas, through WebGL 1 (OpenGL ES 2) under emscripten's emulation of
// the fixed-function pipeline. The browser shows the canvas when the animation frame's callback
// returns and decides when the next one comes, so there is nothing to swap or pace here.
#include <SDL.h>
#include <emscripten.h>

#include "platform/host.h"
#include "platform/sdl/sdl_surface.h"

namespace {

class CanvasSurface : public SdlSurface {
public:
    // The tab keeps the page's own title, which names the production; the program's window title
    // is its question's caption there. SDL gives the tab the window's title as it makes the window.
    CanvasSurface() {
        window_made = [](SDL_Window*) { EM_ASM({ if (Module.zingTitle) document.title = Module.zingTitle; }); };
    }
    void SetTitle(const std::string&) override {}
    // Only granted during a click or key press; otherwise the page stays as it is, which loses
    // nothing (F11 or Alt+Enter asks again).
    bool Show(bool fullscreen, std::string&) override {
        if (fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return true;
    }
    // Setting it would move emscripten's main loop off the animation frames.
    bool SetSwapInterval(int) override { return false; }
    void Swap() override {}
    void HidePointer() override {}   // the page around the canvas needs the pointer

protected:
    // An opaque canvas without multisampling, so every pixel is exactly what was drawn.
    void SetAttributes() override {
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
    }
    Uint32 WindowFlags() override { return SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI; }
    void Place() override {}   // the page lays the canvas out
};

}  // namespace

DisplaySurface& HostSurface() {
    static CanvasSurface canvas;
    return canvas;
}
