#pragma once
// Writes the input the rules see as a key script while the program runs (zingorbals --record),
// so that the capture tool and --replay can play the game again frame for frame.
//
// The back end reads its events in one batch per present, right after the frame is shown; the
// rules see a batch in the frame after. A batch read after present n is written stamped n + 1,
// which is when a script's events take effect. The input state keeps a key pressed and released
// within one batch down until the next batch: such a key is written as a press (held one frame).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/session/key_script.h"

class InputRecorder {
public:
    // `write` takes whole lines and answers false when they could not be written (and flushed).
    explicit InputRecorder(std::function<bool(const std::string&)> write);

    // The first Millisecs(), which seeded the random numbers, and the start-up question's answer.
    void Seed(uint32_t seed);
    void Answered(Answer answer);
    // One event of the batch being read, before it reaches the input state: kDown, kUp, kRepeat
    // (with `key` a virtual-key code; others are ignored), kUnfocus, kClick or kClose.
    // `was_down`: the key was down just before.
    void Event(ScriptEvent::Kind kind, int key, bool was_down);
    // Present n is being shown: the batch read after present n - 1 is complete.
    void Present();
    // The program ends: writes the batch in progress.
    void Close();
    // False once a write failed; nothing more is written then.
    bool ok() const { return ok_; }

private:
    struct KeyTrack {            // one key within the batch, as the input state sees it
        bool pressed = false;    // a new press in this batch
        bool release_pending = false;
        bool down = false;
        bool released = false;   // an up in this batch
    };
    void WriteBatch();
    void Write(const std::string& lines);

    std::function<bool(const std::string&)> write_;
    bool ok_ = true;
    long presents_ = 0;
    std::vector<ScriptEvent> batch_;
    std::array<KeyTrack, 256> keys_{};
};
