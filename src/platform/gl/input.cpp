// SDL events turned into the polled keyboard, mouse and close-request state.
#include "platform/core/input_state.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/internal.h"
#include "platform/input.h"

namespace {
// The one state behind both sides: events and FeedInput write it, the polling functions at the end
// read it.
InputState input;
bool swallow_return_up = false;   // the Return of an Alt+Enter: its release is not the game's either

// Alt+Enter and F11 belong to the display, never to the rules.
bool DisplayKey(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt_enter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (!alt_enter && key != SDLK_F11) return false;
        // Remembered because Alt may be let go before Return, and the release then no longer shows
        // that it belonged to the display.
        if (alt_enter) swallow_return_up = true;
        // Holding the keys toggles once, but the repeats still count as handled and go no further.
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
// An event from the window system, if the display's owner lets it through to the rules.
void Pass(InputKind kind, int key) {
    if (InputAllowed(kind, key)) FeedInput(kind, key);
}

}  // namespace

InputState& Input() { return input; }

// Gives the key code the rules use, or -1 for a key without one. Both Enter keys share a code.
int VirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return kKeyEnter;
        case SDLK_ESCAPE: return kKeyEscape;
        case SDLK_SPACE: return kKeySpace;
        case SDLK_LEFT: return kKeyLeft;
        case SDLK_UP: return kKeyUp;
        case SDLK_RIGHT: return kKeyRight;
        case SDLK_DOWN: return 40;
        default: break;
    }
    // SDL letter codes are lowercase ASCII whatever Shift does: SDLK_c is 2 past SDLK_a, giving
    // 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    return -1;
}

void HandleEvent(const SDL_Event& e) {
    // The display's keys are taken out first, so neither the controller code nor the rules see
    // them.
    if (DisplayKey(e) || HandleControllerEvent(e)) return;
    switch (e.type) {
        case SDL_KEYDOWN:
            // A repeat changes nothing about who holds the key, so it skips the bookkeeping of
            // SourceKey.
            if (e.key.repeat)
                Pass(InputKind::KeyRepeat, VirtualKey(e.key.keysym.sym));
            else
                SourceKey(VirtualKey(e.key.keysym.sym), InputState::kKeyboard, true);
            break;
        case SDL_KEYUP:
            SourceKey(VirtualKey(e.key.keysym.sym), InputState::kKeyboard, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) Pass(InputKind::Click, 0);
            break;
        case SDL_QUIT:
            Pass(InputKind::Close, 0);
            break;
        case SDL_WINDOWEVENT:
            // SDL also sends SDL_QUIT when the last window closes, so closing it can pass Close
            // twice.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) Pass(InputKind::Close, 0);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Pass(InputKind::FocusLost, 0);
            break;
        default:
            break;
    }
}

// To the rules only a key's first holder going down and its last going up are events.
void SourceKey(int key, int source, bool down) {
    // Asked before the state changes. If another source still holds Enter when the keyboard lets
    // go, this is false: InputAllowed is told that the release is no event for the rules, and if
    // it agrees, the keyboard's hold is still removed below.
    const bool to_rules = !input.HeldByOthers(key, source);
    if (!InputAllowed(down ? InputKind::KeyDown : InputKind::KeyUp, key, to_rules)) return;
    if (down)
        input.KeyPressed(key, false, source);
    else
        input.KeyReleased(key, source);
}

void PumpEvents() {
    // Without SDL video nothing is polled and the state stays as it was.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    input.BeginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Writes straight to the state without asking InputAllowed; Pass is the route that asks first.
// `key` matters only for the three key kinds.
void FeedInput(InputKind kind, int key) {
    switch (kind) {
        case InputKind::KeyDown: input.KeyPressed(key, false); break;
        case InputKind::KeyUp: input.KeyReleased(key); break;
        case InputKind::KeyRepeat: input.KeyPressed(key, true); break;
        case InputKind::FocusLost: input.FocusLost(); break;
        case InputKind::Click: input.ButtonPressed(1); break;
        case InputKind::Close: input.CloseRequest(); break;
    }
}

// These readers poll no events themselves: they answer from what has already reached `input`.
int KeyHit(int key) { return input.TakeKeyHits(key); }
bool KeyDown(int key) { return input.IsKeyDown(key); }
int MouseHit(int button) { return input.TakeButtonHits(button); }
bool CloseRequested() { return input.TakeCloseRequest(); }
void FlushKeys() { input.FlushKeys(); }
