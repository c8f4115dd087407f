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
} recording;

struct Replay : ScriptInputFeed {
    std::optional<KeyScript> script;
    std::unique_ptr<ScriptPlayer> player;
    long presents = 0;
    std::optional<uint32_t> clock_start;   // the first reading of the real clock
} replay;

bool WriteLines(const std::string& lines) {
    if (recording.file.Write(lines, recording.failure)) return true;
    if (recording.running)
        std::fprintf(stderr, "zingorbals: cannot write the recording %s (%s); the game goes on unrecorded%s\n",
                     recording.path.c_str(), recording.failure.c_str(),
                     recording.keeping ? " and the recording keeps what was written before"
                                 : ", and the file is left as it was");
    return false;
}

// The first frame is on the screen: the answer was Yes or No and the game runs, so from here on
// the recording replaces whatever was at its name (and a kill leaves it there, cut short).
void KeepRecording() {
    if (recording.keeping || !recording.recorder->ok()) return;
    recording.keeping = true;
    std::string error;
    if (!recording.file.Keep(error))
        std::fprintf(stderr, "zingorbals: %s; the recording goes on in %s\n", error.c_str(),
                     recording.file.temporary_path().c_str());
}

}  // namespace

bool RecordInput(const std::string& path, std::string& error) {
    if (!recording.file.Open(path, error)) return false;
    // A file size limit reached is a failed write, not the end of the game.
    std::signal(SIGXFSZ, SIG_IGN);
    recording.path = path;
    recording.recorder = std::make_unique<InputRecorder>(WriteLines);
    if (!recording.recorder->ok()) {
        error = "cannot write the recording " + path + ": " + recording.failure;
        recording.recorder.reset();
        recording.file.Drop();
        return false;
    }
    recording.running = true;
    return true;
}

void ReplayInput(KeyScript script) {
    replay.player = std::make_unique<ScriptPlayer>(script.events);
    replay.script = std::move(script);
    replay.player->Feed(1, replay);   // the events before the first frame
}

void AddRecordingHooks(DisplayHooks& hooks) {
    if (recording.recorder) {
        hooks.present_observer = [] {
            KeepRecording();
            recording.recorder->Present();
        };
        hooks.input_filter = [](InputKind kind, int key, bool to_rules) {
            if (to_rules) recording.recorder->Event(ScriptKind(kind), key, KeyDown(key));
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
    if (recording.recorder && !recording.clock_read) recording.recorder->Seed(ticks);
    recording.clock_read = true;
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
    if (recording.recorder) recording.recorder->Answered(answer);
}

void EndRecording() {
    if (!recording.recorder) return;
    if (recording.keeping) {
        recording.recorder->Close();
        recording.file.Close();
    } else {
        // Cancelled, no display, a signal before the first frame: nothing worth keeping.
        recording.file.Drop();
        if (recording.recorder->ok())
            std::fprintf(stderr, "zingorbals: no game was recorded; %s is left as it was\n", recording.path.c_str());
    }
    recording.recorder.reset();
}
