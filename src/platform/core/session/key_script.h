#pragma once
// Key scripts: the input the rules see, one event a line, stamped with the present count before
// whose frame it takes effect (so "120 press Escape" ends the intro after present 119), e.g.
//   zingorbals-keys 1    optional first line: the format and its version (recordings have it)
//   answer no            optional: the start-up question's answer (yes, no or cancel)
//   seed 1234            optional: the clock at start, which seeds the random numbers
//   120 press Escape     a tap: one hit, held for that one frame
//   300 down Return      the key goes down and stays down (one hit)
//   318 up Return        the key is released
//   330 repeat Up        a held key's repeat: down again (after a flush) without a new hit
//   340 unfocus          the window lost the focus: every key up, uncounted hits forgotten
//   400 click            a left mouse button press
//   500 close            a window close request
// Blank lines and lines starting with '#' are ignored. The answer and seed lines come before the
// first event; stamps never go down. The live program records its games in this form and the
// capture tool and --replay play them back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

struct ScriptEvent {
    enum Kind { kPress, kDown, kUp, kRepeat, kUnfocus, kClick, kClose } kind;
    long frame = 0;
    int key = 0;   // virtual-key code, for kPress, kDown, kUp and kRepeat
};

struct KeyScript {
    std::vector<ScriptEvent> events;   // in stamp order, as written
    std::optional<Answer> answer;
    std::optional<uint32_t> seed;
};

constexpr const char* kKeyScriptFormat = "zingorbals-keys";
constexpr int kKeyScriptVersion = 1;
constexpr long kMaxScriptFrame = 999999999;           // about six months of presents
constexpr size_t kMaxKeyScriptBytes = 16u << 20;      // an hour of furious play is about 1 MB

// The clock at start for a script without a seed line, wherever one is played.
constexpr uint32_t kDefaultScriptSeed = 1;

// The stamp of the last event, 0 when there is none.
inline long LastFrame(const std::vector<ScriptEvent>& events) { return events.empty() ? 0 : events.back().frame; }

// Parses `text`; on a bad line answers false with `error` naming the line (non-printing bytes
// shown as \xNN, long lines cut short). A UTF-8 byte-order mark before the first line is skipped.
// With `cut_short`: a last line without its newline that does not parse, what a recording cut off
// mid-write (the program killed, the disk full) ends with, is left out and named there instead
// (empty when there is none) if a whole line comes before it; a bad line anywhere else is still
// refused.
bool ParseKeyScript(const std::string& text, KeyScript& script, std::string& error,
                    std::string* cut_short = nullptr);
// Reads a script file: a regular file of at most kMaxKeyScriptBytes. False with `error` (naming
// `path`) when it cannot be read.
bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error);
// The virtual-key code of a key name (Escape, Return or Enter, Space, Left, Up, Right), or -1.
int KeyByName(const std::string& name);
// The name scripts use for a virtual-key code, or null for keys the rules never read.
const char* KeyName(int key);
// "yes", "no" or "cancel".
const char* AnswerName(Answer answer);
// The answer of one of those names, as written (a script's answer line is read without case);
// none for anything else.
std::optional<Answer> AnswerByName(const std::string& name);
// "line 3: " style text made safe to print: control and non-ASCII bytes as \xNN, at most `max`
// characters.
std::string Printable(const std::string& text, size_t max = 60);

// Feeds a script's events to the input state the rules poll, stamp by stamp. Call Feed(n + 1)
// after present n, before the back end starts its next batch of events (and Feed(1) before the
// first frame). A press goes down at once and is released at the next Feed, before that stamp's
// events: held for exactly one frame, as a tap shorter than a frame is in the live program.
class ScriptPlayer {
public:
    // One step for the input state: a press is given as kDown, released later as kUp.
    struct Sink {
        virtual ~Sink() = default;
        virtual void Feed(ScriptEvent::Kind kind, int key) = 0;
    };

    explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
    void Feed(long frame, Sink& sink);
    bool Done() const { return next_ >= events_.size() && tapped_.empty(); }
    long LastFrame() const { return ::LastFrame(events_); }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::vector<int> tapped_;   // keys of presses, released with the next Feed
};
