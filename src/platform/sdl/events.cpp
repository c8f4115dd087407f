// SDL events turned into the polled keyboard, mouse and close-request state.
#include "platform/sdl/events.h"

#include "platform/audio/audio.h"
#include "platform/core/session/session.h"
#include "platform/gl/gl_display.h"
#include "platform/input.h"

namespace {
// Every event drained from SDL's queue is offered to the display's keys, then the player's keys,
// then the controllers, and the first to claim it stops it there. What is left becomes key, click,
// close or focus-loss input for the session. Zero here means no window is ignored, since SDL's
// window ids start at 1.
Uint32 ignored_window = 0;
bool swallow_return_up = false;   // the Return of an Alt+Enter: its release is not the game's either

// Alt+Enter and F11 belong to the display, never to the rules.
bool DisplayKey(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt_enter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (!alt_enter && key != SDLK_F11) return false;
        // Alt may be let go before Return, so the release cannot be known by its modifier; this
        // flag remembers it instead.
        if (alt_enter) swallow_return_up = true;
        // Repeats from holding the keys are claimed too, but only the first press toggles.
        if (!e.key.repeat) ToggleFullscreen();
        return true;
    }
    if (e.type == SDL_KEYUP && swallow_return_up &&
        (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
        swallow_return_up = false;
        return true;
    }
    return false;
}
// P and Pause pause the run and go on with it, M turns all sound off and on again: the player's
// keys, never the rules' nor a recording's.
bool PlayerKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    if (key != SDLK_p && key != SDLK_PAUSE && key != SDLK_m) return false;
    // Releases and repeats fall through to the true below: claimed, with nothing toggled.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (key == SDLK_m)
            TheAudio().SetMuted(!TheAudio().muted());
        else
            TheSession().Pause(!TheSession().paused());
    }
    return true;
}
}  // namespace

int VirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_SPACE: return kKeySpace;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_UP: return kKeyUp;
        case SDLK_RIGHT: return kKeyRight;
        // The virtual-key code for Down, which Key does not name.
        case SDLK_DOWN: return 40;
        default: break;
    }
    // SDL's letter keycodes are lower-case ASCII, virtual-key codes upper-case: SDLK_c gives 65 +
    // 2 = 67.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    return -1;
}

void HandleEvent(const SDL_Event& e) {
    // The filters must run before the switch, or the Return of an Alt+Enter would also arrive as
    // kKeyEnter.
    if (DisplayKey(e) || PlayerKey(e) || HandleControllerEvent(e)) return;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat)
                PlayerInput(InputKind::KeyRepeat, VirtualKey(e.key.keysym.sym));
            else
                SourceKey(VirtualKey(e.key.keysym.sym), InputState::kKeyboard, true);
            break;
        case SDL_KEYUP:
            SourceKey(VirtualKey(e.key.keysym.sym), InputState::kKeyboard, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) PlayerInput(InputKind::Click, 0);
            break;
        case SDL_QUIT:
            PlayerInput(InputKind::Close, 0);
            break;
        case SDL_WINDOWEVENT:
            // Drops both the close and the focus loss of that window.
            if (ignored_window && e.window.windowID == ignored_window) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) PlayerInput(InputKind::Close, 0);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) PlayerInput(InputKind::FocusLost, 0);
            break;
        default:
            break;
    }
}

void IgnoreWindowEvents(Uint32 window_id) { ignored_window = window_id; }

void PumpSdlEvents() {
    // Without the video subsystem no batch is begun and no event is taken.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Comes before the loop so that the events polled there fall in the new batch.
    Input().BeginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}
