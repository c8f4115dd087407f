/*
 * Collects the key, click, focus and close changes in a batch and turns them into script lines
 * when the next present, or the end, comes. Events wait in batch_ without a real stamp; WriteBatch
 * gives the whole batch one, then clears it and the held flags. Seed and answer lines go out at
 * once, so they must be given before the first batch with events is written: ParseKeyScript
 * refuses them after an event.
 */
#include "platform/core/session/input_recorder.h"

#include <algorithm>

namespace {

const char* Verb(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::kPress: return "press";
        case ScriptEvent::kDown: return "down";
        case ScriptEvent::kUp: return "up";
        case ScriptEvent::kRepeat: return "repeat";
        case ScriptEvent::kUnfocus: return "unfocus";
        case ScriptEvent::kClick: return "click";
        case ScriptEvent::kClose: return "close";
    }
    return "?";
}

std::string Line(long stamp, const ScriptEvent& e) {
    std::string line = std::to_string(stamp) + " " + Verb(e.kind);
    if (const char* name = KeyName(e.key);
        name && (e.kind == ScriptEvent::kPress || e.kind == ScriptEvent::kDown || e.kind == ScriptEvent::kUp ||
                 e.kind == ScriptEvent::kRepeat))
        line += std::string(" ") + name;
    return line + "\n";
}

}  // namespace

InputRecorder::InputRecorder(std::function<bool(const std::string&)> write) : write_(std::move(write)) {
    Write(std::string(kKeyScriptFormat) + " " + std::to_string(kKeyScriptVersion) + "\n");
}

void InputRecorder::Write(const std::string& lines) {
    if (ok_ && !lines.empty()) ok_ = write_(lines);
}

void InputRecorder::Seed(uint32_t seed) { Write("seed " + std::to_string(seed) + "\n"); }

void InputRecorder::Answered(Answer answer) { Write(std::string("answer ") + AnswerName(answer) + "\n"); }

void InputRecorder::KeyWentDown(int key, bool hit) {
    if (!KeyName(key)) return;   // a key the rules never read
    held_[key] = false;
    batch_.push_back({hit ? ScriptEvent::kDown : ScriptEvent::kRepeat, 0, key});
}

void InputRecorder::KeyWentUp(int key, bool held) {
    if (!KeyName(key)) return;
    held_[key] = held;
    batch_.push_back({ScriptEvent::kUp, 0, key});
}

void InputRecorder::FocusWasLost() {
    // With the flags cleared, a tap before the loss of focus is not folded into a press: its down
    // and up stay in the batch as they came, ahead of the unfocus.
    held_.fill(false);
    batch_.push_back({ScriptEvent::kUnfocus, 0, 0});
}

void InputRecorder::ButtonWentDown(int button) {
    if (button == 1) batch_.push_back({ScriptEvent::kClick, 0, 0});
}

void InputRecorder::CloseWasRequested() { batch_.push_back({ScriptEvent::kClose, 0, 0}); }

void InputRecorder::WriteBatch() {
    const long stamp = presents_ + 1;
    std::string lines, later;
    // A key still down with its release pending is let go before the next batch's events: the
    // ups since it last went down are left out, and the release is written with the next stamp
    // (as a press where it is a plain tap).
    for (int key = 0; key < (int)held_.size(); ++key) {
        if (!held_[key]) continue;
        auto last_down = std::find_if(batch_.rbegin(), batch_.rend(), [&](const ScriptEvent& e) {
            return e.key == key && (e.kind == ScriptEvent::kDown || e.kind == ScriptEvent::kRepeat);
        });
        if (last_down == batch_.rend()) continue;   // pressed before the recording began
        const auto first_after = last_down.base();   // the events after that down
        batch_.erase(std::remove_if(first_after, batch_.end(),
                                    [&](const ScriptEvent& e) { return e.key == key && e.kind == ScriptEvent::kUp; }),
                     batch_.end());
        // In the batch stamped 5, a down and up of Left become "5 press Left"; a repeat and up
        // become "5 repeat Left" and then "6 up Left", as a press would play back as a fresh down.
        if (last_down->kind == ScriptEvent::kDown)
            last_down->kind = ScriptEvent::kPress;
        else
            later += Line(stamp + 1, {ScriptEvent::kUp, 0, key});
    }
    for (const ScriptEvent& e : batch_) lines += Line(stamp, e);
    // The held-back releases carry the next stamp, so they follow the whole batch: the parser
    // refuses stamps that go down.
    Write(lines + later);
    batch_.clear();
    held_.fill(false);
}

void InputRecorder::Present() {
    // Written before the count moves: the first batch is stamped 1, and the one read after present
    // 1 is stamped 2.
    WriteBatch();
    ++presents_;
}

void InputRecorder::Close() { WriteBatch(); }
