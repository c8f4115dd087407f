// The live program's recording and replay. Everything the rules see that does not come from the
// assets is in a recording: the start-up answer, the clock's first reading (the random seed) and
// every input event, stamped with the present after which it reaches the rules.
#include "platform/sdl/recording.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/core/input_recorder.h"
#include "platform/core/recording_file.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/script_feed.h"
#include "platform/input.h"
#include "platform/sdl/backend.h"

namespace {

ScriptEvent::Kind ScriptKind(InputKind kind) {
    switch (kind) {
        case InputKind::KeyDown: return ScriptEvent::kDown;
        case InputKind::KeyUp: return ScriptEvent::kUp;
        case InputKind::KeyRepeat: return ScriptEvent::kRepeat;
        case InputKind::FocusLost: return ScriptEvent::kUnfocus;
        case InputKind::Click: return ScriptEvent::kClick;
        case InputKind::Close: return ScriptEvent::kClose;
    }
    return ScriptEvent::kClose;
}

struct Recording {
    std::string path;
    RecordingFile file;
    std::unique_ptr<InputRecorder> recorder;
    bool clock_read = false;
    bool running = false;   // past the start-up checks: a failed write is told as it happens
    bool keeping = false;   // the game ran with the recording whole so far: it is not to be dropped
    std::string failure;    // why the last write failed
} rec;

struct Replay : ScriptInputFeed {
    std::optional<KeyScript> script;
    std::unique_ptr<ScriptPlayer> player;
    long presents = 0;
    std::optional<uint32_t> clock_start;   // the first reading of the real clock
} replay;

bool WriteLines(const std::string& lines) {
    if (rec.file.Write(lines, rec.failure)) return true;
    if (rec.running)
        std::fprintf(stderr, "zingorbals: cannot write the recording %s (%s); the game goes on unrecorded%s\n",
                     rec.path.c_str(), rec.failure.c_str(),
                     rec.keeping ? " and the recording keeps what was written before"
                                 : ", and the file is left as it was");
    return false;
}

// The first frame is on the screen: the answer was Yes or No and the game runs, so from here on
// the recording replaces whatever was at its name (and a kill leaves it there, cut short).
void KeepRecording() {
    if (rec.keeping || !rec.recorder->ok()) return;
    rec.keeping = true;
    std::string error;
    if (!rec.file.Keep(error))
        std::fprintf(stderr, "zingorbals: %s; the recording goes on in %s\n", error.c_str(),
                     rec.file.temporary_path().c_str());
}

}  // namespace

bool RecordInput(const std::string& path, std::string& error) {
    if (!rec.file.Open(path, error)) return false;
    // A file size limit reached is a failed write, not the end of the game.
    std::signal(SIGXFSZ, SIG_IGN);
    rec.path = path;
    rec.recorder = std::make_unique<InputRecorder>(WriteLines);
    if (!rec.recorder->ok()) {
        error = "cannot write the recording " + path + ": " + rec.failure;
        rec.recorder.reset();
        rec.file.Drop();
        return false;
    }
    rec.running = true;
    return true;
}

void ReplayInput(KeyScript script) {
    replay.player = std::make_unique<ScriptPlayer>(script.events);
    replay.script = std::move(script);
    replay.player->Feed(1, replay);   // the events before the first frame
}

void AddRecordingHooks(DisplayHooks& hooks) {
    if (rec.recorder) {
        hooks.present_observer = [] {
            KeepRecording();
            rec.recorder->Present();
        };
        hooks.input_filter = [](InputKind kind, int key, bool to_rules) {
            if (to_rules) rec.recorder->Event(ScriptKind(kind), key, KeyDown(key));
            return true;
        };
    } else if (replay.player) {
        hooks.present_observer = [] {
            replay.presents += 1;
            // A recording cut short has no ending of its own: it ends where its input does, once
            // the frame of its last events has been shown.
            if (!replay.script->events.empty() && replay.presents > replay.player->LastFrame()) {
                std::fprintf(stderr, "zingorbals: the recording ends at present %ld\n", replay.player->LastFrame());
                EndProgram(0);
            }
            replay.player->Feed(replay.presents + 1, replay);
        };
        // The keyboard no longer plays; it can only stop the replay.
        hooks.input_filter = [](InputKind kind, int key, bool) {
            if (kind == InputKind::Close || (kind == InputKind::KeyDown && key == kKeyEscape)) EndProgram(0);
            return false;
        };
    }
}

uint32_t RecordedClock(uint32_t ticks) {
    if (rec.recorder && !rec.clock_read) rec.recorder->Seed(ticks);
    rec.clock_read = true;
    if (replay.script) {
        if (!replay.clock_start) replay.clock_start = ticks;
        return replay.script->seed.value_or(kDefaultScriptSeed) + (ticks - *replay.clock_start);
    }
    return ticks;
}

bool ReplayedAnswer(Answer& answer) {
    if (!replay.script || !replay.script->answer) return false;
    answer = *replay.script->answer;
    return true;
}

void RecordAnswer(Answer answer) {
    if (rec.recorder) rec.recorder->Answered(answer);
}

void EndRecording() {
    if (!rec.recorder) return;
    if (rec.keeping) {
        rec.recorder->Close();
        rec.file.Close();
    } else {
        // Cancelled, no display, a signal before the first frame: nothing worth keeping.
        rec.file.Drop();
        if (rec.recorder->ok())
            std::fprintf(stderr, "zingorbals: no game was recorded; %s is left as it was\n", rec.path.c_str());
    }
    rec.recorder.reset();
}
