/*
 * Gathers input events until they are polled: the event methods add hits and set flags, the Take
 * methods return what has gathered and clear it, and IsKeyDown reads the held state without
 * changing it. Codes out of range are dropped on the way in and read as 0 or false.
 */
#include "platform/input_state.h"

static bool ValidKey(int key) { return key >= 0 && key < InputState::kKeys; }
static bool ValidButton(int b) { return b >= 0 && b < InputState::kButtons; }

void InputState::KeyPressed(int key, bool repeat) {
    if (!ValidKey(key)) return;
    // Down, repeat, repeat counts as one hit, with the key held throughout.
    if (!repeat) hits_[key]++;
    down_[key] = true;
}

void InputState::KeyReleased(int key) {
    if (ValidKey(key)) down_[key] = false;
}

void InputState::ButtonPressed(int button) {
    if (ValidButton(button)) button_hits_[button]++;
}

void InputState::CloseRequest() { close_ = true; }

void InputState::FocusLost() { FlushKeys(); }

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

void InputState::FlushKeys() {
    down_.fill(false);
    hits_.fill(0);
}
