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

bool KeyEvent(ScriptEvent::Kind kind) {
    return kind == ScriptEvent::kDown || kind == ScriptEvent::kUp || kind == ScriptEvent::kRepeat;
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

void InputRecorder::Event(ScriptEvent::Kind kind, int key, bool was_down) {
    if (kind == ScriptEvent::kUnfocus) {
        for (KeyTrack& k : keys_) k.release_pending = k.down = false;   // the flush leaves `pressed`
        batch_.push_back({kind, 0, 0});
        return;
    }
    if (!KeyEvent(kind)) {
        if (kind == ScriptEvent::kClick || kind == ScriptEvent::kClose) batch_.push_back({kind, 0, 0});
        return;
    }
    if (!KeyName(key)) return;   // a key the rules never read
    KeyTrack& k = keys_[key];
    switch (kind) {
        case ScriptEvent::kDown:
            k.pressed = true;
            k.release_pending = false;
            k.down = true;
            break;
        case ScriptEvent::kRepeat:
            // A repeat of a key that is down and not waiting for its release changes nothing.
            if (was_down && !k.released) return;
            k.release_pending = false;
            k.down = true;
            break;
        default:   // kUp
            k.released = true;
            if (k.pressed) {
                k.release_pending = true;
                k.down = was_down;
            } else {
                k.down = false;
            }
            break;
    }
    batch_.push_back({kind, 0, key});
}

void InputRecorder::WriteBatch() {
    const long stamp = presents_ + 1;
    std::string lines, later;
    // A key still down with its release pending is let go before the next batch's events: the
    // ups since it last went down are left out, and the release is written with the next stamp
    // (as a press where it is a plain tap).
    for (int key = 0; key < (int)keys_.size(); ++key) {
        if (!keys_[key].release_pending || !keys_[key].down) continue;
        auto last_down = std::find_if(batch_.rbegin(), batch_.rend(), [&](const ScriptEvent& e) {
            return e.key == key && (e.kind == ScriptEvent::kDown || e.kind == ScriptEvent::kRepeat);
        });
        const auto first_after = last_down.base();   // the events after that down
        batch_.erase(std::remove_if(first_after, batch_.end(),
                                    [&](const ScriptEvent& e) { return e.key == key && e.kind == ScriptEvent::kUp; }),
                     batch_.end());
        if (last_down->kind == ScriptEvent::kDown)
            last_down->kind = ScriptEvent::kPress;
        else
            later += Line(stamp + 1, {ScriptEvent::kUp, 0, key});
    }
    for (const ScriptEvent& e : batch_) lines += Line(stamp, e);
    Write(lines + later);
    batch_.clear();
    keys_.fill({});
}

void InputRecorder::Present() {
    WriteBatch();
    ++presents_;
}

void InputRecorder::Close() { WriteBatch(); }
