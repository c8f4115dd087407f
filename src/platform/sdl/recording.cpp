// The live program's recording and replay. Everything the rules see that does not come from the
// assets is in a recording: the start-up answer, the clock's first reading (the random seed) and
// every input event, stamped with the present after which it reaches the rules.
#include "platform/sdl/recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/core/input_recorder.h"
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
    FILE* file = nullptr;
    std::unique_ptr<InputRecorder> recorder;
    bool clock_read = false;
} rec;

struct Replay : ScriptInputFeed {
    std::optional<KeyScript> script;
    std::unique_ptr<ScriptPlayer> player;
    long presents = 0;
    std::optional<uint32_t> clock_start;   // the first reading of the real clock
} replay;

bool WriteLines(const std::string& lines) {
    if (std::fputs(lines.c_str(), rec.file) >= 0 && std::fflush(rec.file) == 0) return true;
    std::fprintf(stderr, "zingorbals: cannot write the recording %s (%s); the game goes on unrecorded\n",
                 rec.path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace

bool RecordInput(const std::string& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    rec.path = path;
    rec.file = f;
    rec.recorder = std::make_unique<InputRecorder>(WriteLines);
    if (!rec.recorder->ok()) {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

void ReplayInput(KeyScript script) {
    replay.player = std::make_unique<ScriptPlayer>(script.events);
    replay.script = std::move(script);
    replay.player->Feed(1, replay);   // the events before the first frame
}

void AddRecordingHooks(DisplayHooks& hooks) {
    if (rec.recorder) {
        hooks.present_observer = [] { rec.recorder->Present(); };
        hooks.input_filter = [](InputKind kind, int key, bool to_rules) {
            if (to_rules) rec.recorder->Event(ScriptKind(kind), key, KeyDown(key));
            return true;
        };
    } else if (replay.player) {
        hooks.present_observer = [] {
            replay.presents += 1;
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
    if (replay.script && replay.script->seed) {
        if (!replay.clock_start) replay.clock_start = ticks;
        return *replay.script->seed + (ticks - *replay.clock_start);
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
    rec.recorder->Close();
    rec.recorder.reset();
    std::fclose(rec.file);
    rec.file = nullptr;
}
