#pragma once
// Polled keyboard, mouse and window-close state, fed with events by the back end. Keys are
// Windows virtual-key codes.
#include <array>
#include <cstdint>

class InputState {
public:
    static constexpr int kKeys = 256;
    static constexpr int kButtons = 8;

    // Marks the start of a new batch of events (one per frame). A key pressed and released within
    // one batch stays down until the next batch, so a tap shorter than a frame is still seen held.
    void BeginEvents();
    void KeyPressed(int key, bool repeat);   // repeats of a held key are not new presses
    void KeyReleased(int key);
    void ButtonPressed(int button);          // 1 = left
    void CloseRequest();
    void FocusLost();                        // every key up, every count 0

    int TakeKeyHits(int key);
    bool IsKeyDown(int key) const;
    int TakeButtonHits(int button);
    bool TakeCloseRequest();
    bool ClosePending() const { return close_; }
    void FlushKeys();

private:
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> pressed_in_batch_{};
    std::array<bool, kKeys> release_pending_{};
    std::array<int, kKeys> hits_{};
    std::array<int, kButtons> button_hits_{};
    bool close_ = false;
};
