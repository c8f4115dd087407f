/*
 * Turns key, button and close events into state that callers poll. Feed passes each event to a
 * handler, which updates the arrays and then tells the observer, if one is set. Presses add up
 * until a Take call reads and zeroes them, while IsKeyDown consumes nothing. BeginEvents must run
 * between batches, since it carries out the releases KeyReleased postponed.
 */
#include "platform/core/input/input_state.h"

static bool ValidKey(int key) { return key >= 0 && key < InputState::kKeys; }
static bool ValidButton(int b) { return b >= 0 && b < InputState::kButtons; }

InputState& Input() {
    static InputState input;
    return input;
}

void InputState::BeginEvents() {
    // Has to come before the fills below, which erase the postponed releases; otherwise a tapped
    // key would stay down.
    for (int k = 0; k < kKeys; k++)
        if (release_pending_[k]) down_[k] = false;
    pressed_in_batch_.fill(false);
    release_pending_.fill(false);
}

void InputState::Feed(InputKind kind, int key, int source) {
    switch (kind) {
        case InputKind::KeyDown: KeyPressed(key, false, source); break;
        case InputKind::KeyUp: KeyReleased(key, source); break;
        case InputKind::KeyRepeat: KeyPressed(key, true, source); break;
        case InputKind::FocusLost: FocusLost(); break;
        case InputKind::Click: ButtonPressed(1); break;
        case InputKind::Close: CloseRequest(); break;
    }
}

static uint32_t SourceBit(int source) {
    return source >= 0 && source < InputState::kSources ? 1u << source : 0;
}

void InputState::KeyPressed(int key, bool repeat, int source) {
    if (!ValidKey(key)) return;
    // If the keyboard holds the key (bits 1) and source 2 presses it, 1 & ~4 is still 1, so no
    // second hit counts.
    if (holders_[key] & ~SourceBit(source)) repeat = true;
    holders_[key] |= SourceBit(source);
    // A repeat of a key that is down and stays down changes nothing.
    const bool changes = !repeat || !down_[key] || release_pending_[key];
    if (!repeat) {
        hits_[key]++;
        pressed_in_batch_[key] = true;
    }
    // Cancels a postponed release: down, up, down within one batch gives two hits and a key still
    // down after BeginEvents.
    release_pending_[key] = false;
    down_[key] = true;
    if (observer_ && changes) observer_->KeyWentDown(key, !repeat);
}

void InputState::KeyReleased(int key, int source) {
    if (!ValidKey(key)) return;
    holders_[key] &= ~SourceBit(source);
    if (holders_[key]) return;
    // down_ may already be false here, because FlushKeys clears it but leaves pressed_in_batch_
    // set.
    const bool held = pressed_in_batch_[key] && down_[key];
    if (pressed_in_batch_[key])
        release_pending_[key] = true;
    else
        down_[key] = false;
    if (observer_) observer_->KeyWentUp(key, held);
}

void InputState::ButtonPressed(int button) {
    if (!ValidButton(button)) return;
    button_hits_[button]++;
    if (observer_) observer_->ButtonWentDown(button);
}

void InputState::CloseRequest() {
    close_ = true;
    if (observer_) observer_->CloseWasRequested();
}

void InputState::FocusLost() {
    FlushKeys();
    if (observer_) observer_->FocusWasLost();
}

int InputState::TakeKeyHits(int key) {
    if (!ValidKey(key)) return 0;
    int n = hits_[key];
    hits_[key] = 0;
    return n;
}

bool InputState::IsKeyDown(int key) const { return ValidKey(key) && down_[key]; }

int InputState::TakeButtonHits(int button) {
    if (!ValidButton(button)) return 0;
    int n = button_hits_[button];
    button_hits_[button] = 0;
    return n;
}

bool InputState::TakeCloseRequest() {
    bool c = close_;
    close_ = false;
    return c;
}

// Clearing holders_ too lets the next press from any source count as a new hit.
void InputState::FlushKeys() {
    down_.fill(false);
    release_pending_.fill(false);
    hits_.fill(0);
    holders_.fill(0);
}
