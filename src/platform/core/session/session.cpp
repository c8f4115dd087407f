#include "platform/core/session/session.h"

#include <cstdio>

#include "platform/core/session/input_recorder.h"
#include "platform/input.h"

namespace {

// A script's events go to the input state as the window system's would.
struct ToInput : ScriptPlayer::Sink {
    InputState* input;
    explicit ToInput(InputState& in) : input(&in) {}
    void Feed(ScriptEvent::Kind kind, int key) override {
        switch (kind) {
            case ScriptEvent::kDown: input->Feed(InputKind::KeyDown, key); break;
            case ScriptEvent::kUp: input->Feed(InputKind::KeyUp, key); break;
            case ScriptEvent::kRepeat: input->Feed(InputKind::KeyRepeat, key); break;
            case ScriptEvent::kUnfocus: input->Feed(InputKind::FocusLost); break;
            case ScriptEvent::kClick: input->Feed(InputKind::Click); break;
            case ScriptEvent::kClose: input->Feed(InputKind::Close); break;
            case ScriptEvent::kPress: break;   // the player gives presses as a down and an up
        }
    }
};

std::unique_ptr<Session> the_session;

}  // namespace

Session::Session(SessionSetup setup, InputState& input) : setup_(std::move(setup)), input_(input) {
    if (!setup_.script) return;
    player_ = std::make_unique<ScriptPlayer>(setup_.script->events);
    ToInput to_input(input_);
    player_->Feed(1, to_input);   // the events before the first frame
}

Session::~Session() { StopObserving(); }

void Session::StopObserving() {
    if (recorder_ && input_.observer() == recorder_.get()) input_.SetObserver(nullptr);
}

bool Session::Record(std::unique_ptr<RecordingOutput> output, std::string& error) {
    output_ = std::move(output);
    recorder_ = std::make_unique<InputRecorder>([this](const std::string& lines) { return WriteLines(lines); });
    if (!recorder_->ok()) {
        error = "cannot write the recording " + output_->Name() + ": " + failure_;
        recorder_.reset();
        output_->Finish(false);
        output_.reset();
        return false;
    }
    input_.SetObserver(recorder_.get());
    return true;
}

bool Session::WriteLines(const std::string& lines) {
    if (output_->Write(lines, failure_)) return true;
    if (recorder_)   // past the start: a failed write is told as it happens
        std::fprintf(stderr, "%s: cannot write the recording %s (%s); the game goes on unrecorded%s\n",
                     setup_.program.c_str(), output_->Name().c_str(), failure_.c_str(),
                     keeping_ ? " and the recording keeps what was written before"
                              : ", and the file is left as it was");
    return false;
}

uint32_t Session::Clock(uint32_t real_ms) {
    // Given, the script's, or the one default every host shares.
    const uint32_t seed = setup_.seed                            ? *setup_.seed
                          : setup_.script && setup_.script->seed ? *setup_.script->seed
                                                                 : kDefaultScriptSeed;
    uint32_t now = real_ms;
    if (setup_.virtual_clock) {
        now = seed + (uint32_t)(presents_ * 1000 / 60);
    } else if (setup_.script || setup_.seed) {
        // The seed at the first reading, then time.
        if (!clock_start_) clock_start_ = real_ms;
        now = seed + (real_ms - *clock_start_);
    }
    if (recorder_ && !clock_read_) recorder_->Seed(now);
    clock_read_ = true;
    return now;
}

std::optional<Answer> Session::KnownAnswer() const {
    if (setup_.answer) return setup_.answer;
    if (setup_.script) return setup_.script->answer;
    return std::nullopt;
}

Answer Session::Answered(const std::function<Answer()>& ask) {
    const Answer answer = KnownAnswer() ? *KnownAnswer() : ask();
    if (recorder_) recorder_->Answered(answer);
    return answer;
}

void Session::Presented() {
    presents_ += 1;
    if (recorder_) {
        if (!keeping_ && recorder_->ok()) {
            keeping_ = true;
            output_->Keep();
        }
        recorder_->Present();
    }
    if (setup_.stop >= 0 && presents_ >= setup_.stop) End(0);
    if (player_) {
        // A script cut short has no ending of its own: it ends where its input does, once the
        // frame of its last events has been shown.
        if (setup_.end_with_script && !setup_.script->events.empty() && presents_ > player_->LastFrame() &&
            !ending_) {
            std::fprintf(stderr, "%s: the recording ends at present %ld\n", setup_.program.c_str(),
                         player_->LastFrame());
            End(0);
        }
        ToInput to_input(input_);
        player_->Feed(presents_ + 1, to_input);
    }
}

// A key's press from the pause on is the pause's, repeats and release included; the release of a
// key held from before is the rules'.
bool Session::KeptByPause(InputKind kind, int key, int source) {
    if (kind == InputKind::KeyDown && paused_ && key == kKeyEscape) {
        paused_ = false;
        return false;
    }
    const bool named = key >= 0 && key < InputState::kKeys && source >= 0 && source < InputState::kSources;
    uint32_t unnamed = 0;
    uint32_t& kept = named ? kept_keys_[key] : unnamed;
    const uint32_t bit = named ? 1u << source : 0;
    switch (kind) {
        case InputKind::KeyDown:
            // A new press after the pause is the rules' even where the release of one in it never
            // came (let go while the window had no focus).
            kept = paused_ ? kept | bit : kept & ~bit;
            return paused_;
        case InputKind::KeyRepeat: return paused_ || (kept & bit);
        case InputKind::KeyUp: {
            const bool pauses = kept & bit;
            kept &= ~bit;
            return pauses;
        }
        case InputKind::Click: return paused_;
        case InputKind::FocusLost:   // the releases that may follow are told apart as ever
        case InputKind::Close: return false;
    }
    return false;
}

bool Session::PlayerInput(InputKind kind, int key, int source) {
    if (KeptByPause(kind, key, source)) return false;
    if (player_) {
        // The player no longer plays; Escape or the close button stop the playback.
        if (kind == InputKind::Close || (kind == InputKind::KeyDown && key == kKeyEscape)) End(0);
        return false;
    }
    input_.Feed(kind, key, source);
    return true;
}

void Session::Close() {
    if (!recorder_) return;
    if (keeping_)
        recorder_->Close();
    else if (recorder_->ok() && output_->TellsDropped())   // cancelled, no display, a signal first
        std::fprintf(stderr, "%s: no game was recorded; %s is left as it was\n", setup_.program.c_str(),
                     output_->Name().c_str());
    output_->Finish(keeping_);
    StopObserving();
    recorder_.reset();
    output_.reset();
}

Session& TheSession() {
    if (!the_session) the_session = std::make_unique<Session>(SessionSetup{});
    return *the_session;
}

void MakeSession(SessionSetup setup) {
    the_session.reset();   // the old one stops observing the input state before the new one starts
    the_session = std::make_unique<Session>(std::move(setup));
}

void PlayerInput(InputKind kind, int key) { TheSession().PlayerInput(kind, key); }

void SourceKey(int key, int source, bool down) {
    TheSession().PlayerInput(down ? InputKind::KeyDown : InputKind::KeyUp, key, source);
}
