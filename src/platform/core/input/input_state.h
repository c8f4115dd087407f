#pragma once
// Polled keyboard, mouse and window-close state, fed with events by the back end. Keys are
// Windows virtual-key codes. A key may be held by several sources at once (the keyboard and game
// controllers): to the rules it is one key, down while any source holds it.
#include <array>
#include <cstdint>

class InputState {
public:
    static constexpr int kKeys = 256;
    static constexpr int kButtons = 8;
    static constexpr int kKeyboard = 0;   // sources: the keyboard, then 1..kSources-1 controllers
    static constexpr int kSources = 32;

    // Marks the start of a new batch of events (one per frame). A key pressed and released within
    // one batch stays down until the next batch, so a tap shorter than a frame is still seen held.
    void BeginEvents();
    // Repeats of a held key, and presses of a key another source holds, are not new presses.
    void KeyPressed(int key, bool repeat, int source = kKeyboard);
    void KeyReleased(int key, int source = kKeyboard);   // up once no source holds it
    void ButtonPressed(int button);          // 1 = left
    void CloseRequest();
    void FocusLost();                        // every key up, every count 0

    int TakeKeyHits(int key);
    bool IsKeyDown(int key) const;
    int TakeButtonHits(int button);
    bool TakeCloseRequest();
    bool ClosePending() const { return close_; }
    // Whether a source other than `source` holds the key: then that source's press or release
    // is no event to the rules.
    bool HeldByOthers(int key, int source) const;
    void FlushKeys();

private:
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> pressed_in_batch_{};
    std::array<bool, kKeys> release_pending_{};
    std::array<int, kKeys> hits_{};
    std::array<uint32_t, kKeys> holders_{};   // one bit per source holding the key
    std::array<int, kButtons> button_hits_{};
    bool close_ = false;
};
