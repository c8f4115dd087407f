#pragma once
// One run of the program as its host set it up: where the clock comes from, what answers the
// start-up question, where the rules' input comes from (the player, or a key script played back)
// and where it is written (a recording), and when the run ends. The desktop, the capture tool and
// the page each build one from their own options (command line, capture options, the page's URL)
// before the program runs; the host tells it of every present, and ends the run once a present's
// events are in when the session says so (host.h).
//
// The session feeds the input state the rules poll (the player's events, or a playback's) and
// observes it: a recording writes what the input state decided.
//
// Everything the rules see that does not come from the assets is in a recording: the start-up
// answer, the clock's first reading (the random seed) and every input event, stamped with the
// present after which it reaches the rules.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/input/input_state.h"
#include "platform/core/session/key_script.h"
#include "platform/system.h"

class InputRecorder;

// Where a recording's lines go: a file (the desktop), the page's memory.
class RecordingOutput {
public:
    virtual ~RecordingOutput() = default;
    // Whole lines, written whole or not at all; false with why.
    virtual bool Write(const std::string& lines, std::string& error) = 0;
    // The first frame is on the screen: the recording is worth keeping from now on.
    virtual void Keep() {}
    // The program ends; `kept`: Keep was called (else nothing of the run is worth keeping).
    virtual void Finish(bool kept) { (void)kept; }
    // How a failed write is told: what the player is left with.
    virtual std::string Name() const = 0;
    // Whether a run that ends before its first frame says so ("no game was recorded; NAME is left
    // as it was"): a file the player named is left as it was; a recording kept in memory is not
    // anything the player has.
    virtual bool TellsDropped() const { return true; }
};

struct SessionSetup {
    std::string program = "zingorbals";    // names the messages
    std::optional<Answer> answer;          // the question answered beforehand (else the script's)
    std::optional<uint32_t> seed;          // the clock at start (else the script's)
    // The clock advances exactly 1000 / 60 ms a present (the capture tool, a page given a seed)
    // rather than with time.
    bool virtual_clock = false;
    // Played back instead of the player's input: the player can then only stop it, with Escape
    // or the close button (status 0).
    std::optional<KeyScript> script;
    // Without an ending of its own, a script ends the run once the frame of its last events has
    // been shown (status 0); unset, its last keys stay as they are.
    bool end_with_script = false;
    long stop = -1;                        // set: the run ends after this present (status 0)
};

class Session {
public:
    // Feeds `input` (the process's one, for the hosts).
    explicit Session(SessionSetup setup, InputState& input = Input());
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Records the run into `output` from now on. False with `error` when it cannot be written.
    bool Record(std::unique_ptr<RecordingOutput> output, std::string& error);

    // The clock the rules read, from the host's own (milliseconds from any start).
    uint32_t Clock(uint32_t real_ms);
    // The start-up answer known without asking: given, or the script's.
    std::optional<Answer> KnownAnswer() const;
    // The answer the rules get: known, or `ask()`'s; recorded.
    Answer Answered(const std::function<Answer()>& ask);
    // Present n + 1 has been drawn (before it is shown): the recording keeps it, and the
    // script's events for the next frame are fed.
    void Presented();
    long presents() const { return presents_; }
    bool recording() const { return recorder_ != nullptr; }
    // An event from the player (a key's from `source`: the keyboard or a controller), fed to the
    // input state; false when it is kept from the rules: during a playback, where Escape and the
    // close request end the run instead.
    bool PlayerInput(InputKind kind, int key = 0, int source = InputState::kKeyboard);
    // The player's pause, which the rules never see: presents stand still (the host holds its
    // display), and of the player's input only what keeps the input state true to the keys goes
    // on: releases of keys held before, the focus lost, the close request. A key pressed during
    // the pause is kept from the rules until it is released, and Escape goes on and ends the pause,
    // so that it does what it always does.
    void Pause(bool on) { paused_ = on; }
    bool paused() const { return paused_; }
    // Set once the run is to end, with its status.
    std::optional<int> ending() const { return ending_; }
    void End(int status) {
        if (!ending_) ending_ = status;
    }
    // The program ends: the recording is finished, or dropped if there was no game to keep.
    void Close();

    const SessionSetup& setup() const { return setup_; }

private:
    bool WriteLines(const std::string& lines);
    void StopObserving();
    bool KeptByPause(InputKind kind, int key, int source);

    SessionSetup setup_;
    InputState& input_;
    long presents_ = 0;
    std::optional<int> ending_;
    // Paused
    bool paused_ = false;
    std::array<uint32_t, InputState::kKeys> kept_keys_{};   // pressed in a pause: a bit a source
    // Playing back
    std::unique_ptr<ScriptPlayer> player_;
    std::optional<uint32_t> clock_start_;   // the host's clock at its first reading
    // Recording
    std::unique_ptr<RecordingOutput> output_;
    std::unique_ptr<InputRecorder> recorder_;
    bool clock_read_ = false;
    bool keeping_ = false;
    std::string failure_;
};

// The process's session: every host makes one before the program runs.
Session& TheSession();
void MakeSession(SessionSetup setup);

// The host's events on their way to the rules, through the process's session. A key is its
// virtual-key code (-1: one the program does not name).
void PlayerInput(InputKind kind, int key = 0);
// A key of one source (InputState::kKeyboard, or a controller's) going down or up: to the rules
// only a key's first holder going down and its last going up are events.
void SourceKey(int key, int source, bool down);
