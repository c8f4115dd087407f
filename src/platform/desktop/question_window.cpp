#include "platform/desktop/question_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/desktop/question_box.h"
#include "platform/sdl/events.h"

namespace {

QuestionBox::Key KeyOf(const SDL_Keysym& k) {
    using Key = QuestionBox::Key;
    switch (k.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_y: return Key::Y;
        case SDLK_n: return Key::N;
        case SDLK_c: return Key::C;
        default: return Key::Other;
    }
}

// The picture into the window's own surface (SDL gives every window one, drawn without GL where
// the window system allows, through a renderer of its own where not).
bool Show(SDL_Window* window, const QuestionBox& box) {
    std::vector<uint8_t> rgba;
    box.Draw(rgba);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int w = std::min(box.width(), surface->w), h = std::min(box.height(), surface->h);
    const int converted = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, rgba.data(), box.width() * 4,
                                            surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(window) == 0;
}

// The window is hidden, not destroyed: SDL 2.26 leaves a destroyed window's libdecor frame behind,
// and the compositor's next word to it (a focus change) lands on freed memory. SDL_Quit frees it.
void Put(SDL_Window* window, SDL_Window* gl_window, SDL_GLContext gl_context) {
    SDL_HideWindow(window);
    IgnoreWindowEvents(SDL_GetWindowID(window));
    if (gl_window) SDL_GL_MakeCurrent(gl_window, gl_context);
}

}  // namespace

std::optional<Answer> AskInOwnWindow(const std::string& text, const std::string& caption, std::string& error) {
    QuestionBox box(text);
    // The window's surface may be drawn through a GL context of its own: the display's context
    // is made current again afterwards.
    SDL_Window* gl_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext gl_context = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          box.width(), box.height(), SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!window) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const Uint32 id = SDL_GetWindowID(window);
    std::optional<Answer> answer;
    bool drawn = Show(window, box);
    if (!drawn) {
        error = SDL_GetError();
        Put(window, gl_window, gl_context);
        return std::nullopt;
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    while (!answer) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 250)) continue;
        bool redraw = false;
        switch (e.type) {
            case SDL_QUIT: answer = Answer::Cancel; break;   // a signal, or the session closing
            case SDL_KEYDOWN:
                if (!e.key.repeat) answer = box.KeyDown(KeyOf(e.key.keysym));
                redraw = true;
                break;
            case SDL_KEYUP:
                answer = box.KeyUp(KeyOf(e.key.keysym));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
                    answer = box.MouseDown(e.button.x, e.button.y);
                    redraw = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
                    answer = box.MouseUp(e.button.x, e.button.y);
                    redraw = true;
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = Answer::Cancel;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) box.FocusLost();
                redraw = true;   // exposed, resized, focus
                break;
            default: break;
        }
        if (redraw && !answer) Show(window, box);
    }
    SDL_ShowCursor(cursor);
    Put(window, gl_window, gl_context);
    return answer;
}
