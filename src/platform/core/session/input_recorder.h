#pragma once
// Writes the input the rules see as a key script while the program runs (zingorbals --record),
// so that the capture tool and --replay can play the game again frame for frame. It writes what
// the input state decided (as its observer), not its own account of the events.
//
// The back end reads its events in one batch per present, right after the frame is shown; the
// rules see a batch in the frame after. A batch read after present n is written stamped n + 1,
// which is when a script's events take effect. The input state keeps a key pressed and released
// within one batch down until the next batch: such a key is written as a press (held one frame).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/input/input_state.h"
#include "platform/core/session/key_script.h"

class InputRecorder : public InputObserver {
public:
    // `write` takes whole lines and answers false when they could not be written (and flushed).
    explicit InputRecorder(std::function<bool(const std::string&)> write);

    // The first Millisecs(), which seeded the random numbers, and the start-up question's answer.
    void Seed(uint32_t seed);
    void Answered(Answer answer);
    // The changes of the batch being read, as the input state makes them. Keys the rules never
    // read, and buttons other than the left, are left out.
    void KeyWentDown(int key, bool hit) override;
    void KeyWentUp(int key, bool held) override;
    void FocusWasLost() override;
    void ButtonWentDown(int button) override;
    void CloseWasRequested() override;
    // Present n is being shown: the batch read after present n - 1 is complete.
    void Present();
    // The program ends: writes the batch in progress.
    void Close();
    // False once a write failed; nothing more is written then.
    bool ok() const { return ok_; }

private:
    void WriteBatch();
    void Write(const std::string& lines);

    std::function<bool(const std::string&)> write_;
    bool ok_ = true;
    long presents_ = 0;
    std::vector<ScriptEvent> batch_;
    // Keys whose last change in this batch was a release held back until the next batch.
    std::array<bool, InputState::kKeys> held_{};
};
