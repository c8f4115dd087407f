#include "platform/core/input/input_events.h"

#include "platform/core/session/session.h"

namespace {
InputState input;

// `to_rules` is false for a press or release of a key that another source holds: it changes
// nothing the rules see, so it is not recorded.
bool Allowed(InputKind kind, int key, bool to_rules) { return TheSession().PlayerEvent(kind, key, to_rules); }
}  // namespace

InputState& Input() { return input; }

void PlayerInput(InputKind kind, int key) {
    if (Allowed(kind, key, true)) FeedInput(kind, key);
}

void SourceKey(int key, int source, bool down) {
    const bool to_rules = !input.HeldByOthers(key, source);
    if (!Allowed(down ? InputKind::KeyDown : InputKind::KeyUp, key, to_rules)) return;
    if (down)
        input.KeyPressed(key, false, source);
    else
        input.KeyReleased(key, source);
}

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
