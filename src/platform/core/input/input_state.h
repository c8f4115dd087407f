#pragma once
// Polled keyboard, mouse and window-close state, fed with events by the session (the player's,
// from the host's window and controllers, or a playback's). Keys are Windows virtual-key codes. A
// key may be held by several sources at once (the keyboard and game controllers): to the rules it
// is one key, down while any source holds it.
#include <array>
#include <cstdint>

// A new press, a release, a held key's repeat, the focus lost (every key up), a left click, a
// close request.
enum class InputKind { KeyDown, KeyUp, KeyRepeat, FocusLost, Click, Close };

// Told of each change the input state decides on as an event comes in, in order: what a
// recording writes. The rules' own reading and flushing are not told.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // `key` goes down: a new press (`hit`), or down again without one (a repeat of a key that was
    // up or about to go up). A press or repeat of a key already down changes nothing: not told.
    virtual void KeyWentDown(int key, bool hit) = 0;
    // No source holds `key` any more. `held`: it was pressed in this batch, and stays down for
    // the rules until the next batch begins.
    virtual void KeyWentUp(int key, bool held) = 0;
    virtual void FocusWasLost() = 0;        // every key up, uncounted hits forgotten
    virtual void ButtonWentDown(int button) = 0;
    virtual void CloseWasRequested() = 0;
};

class InputState {
public:
    static constexpr int kKeys = 256;
    static constexpr int kButtons = 8;
    static constexpr int kKeyboard = 0;   // sources: the keyboard, then 1..kSources-1 controllers
    static constexpr int kSources = 32;

    // Marks the start of a new batch of events (one per frame). A key pressed and released within
    // one batch stays down until the next batch, so a tap shorter than a frame is still seen held.
    void BeginEvents();
    // One event of `kind` (a key's from `source`).
    void Feed(InputKind kind, int key = 0, int source = kKeyboard);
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
    void FlushKeys();

    // Told of every change from now on; null: nobody. One observer at a time.
    void SetObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* observer() const { return observer_; }

private:
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> pressed_in_batch_{};
    std::array<bool, kKeys> release_pending_{};
    std::array<int, kKeys> hits_{};
    std::array<uint32_t, kKeys> holders_{};   // one bit per source holding the key
    std::array<int, kButtons> button_hits_{};
    bool close_ = false;
    InputObserver* observer_ = nullptr;
};

// The process's one input state: the contract's KeyHit, KeyDown … read it.
InputState& Input();
