// The page's program: the URL's parameters, the start-up question answered in the page (or a
// recording chosen there), then the intro, the hand-over and the game, one frame step at a time
// from the browser's animation frames. Every run not played back is recorded, for the page to
// offer as a download.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <string>

#include "frame/program.h"
#include "frame/state.h"
#include "platform/core/pacing/frame_clock.h"
#include "platform/core/session/replay_loader.h"
#include "platform/core/session/session.h"
#include "platform/gl/gl_display.h"
#include "platform/sdl/audio_device.h"
#include "platform/web/page_answer.h"
#include "platform/web/kept_sound.h"
#include "platform/web/page_options.h"

namespace {

enum class Stage { Asking, Intro, Game };

PageOptions options;
Stage stage = Stage::Asking;
FrameClock frame_clock;
bool hidden = false;
bool paused = false;   // the last animation frame showed the pause's
long stop = -1;   // stop advancing after this present; -1: never
// The program is to end with this status. It ends from the main loop, whose callback the runtime
// expects to leave through exit(); an event handler would report that as an error.
std::optional<int> ending;

// The recording in the page's memory.
std::string recording;
class PageRecording : public RecordingOutput {
public:
    bool Write(const std::string& lines, std::string&) override {
        recording += lines;
        return true;
    }
    // The first frame is shown: from now on the page offers the recording (never after a Cancel).
    void Keep() override { EM_ASM({ if (Module.zingRecording) Module.zingRecording(); }); }
    std::string Name() const override { return "in the page"; }
    // Nothing to say after a Cancel: the page has offered nothing.
    bool TellsDropped() const override { return false; }
};

void Report(const std::string& text) {
    EM_ASM({ if (Module.zingMessage) Module.zingMessage(UTF8ToString($0)); }, text.c_str());
}

void Refuse(const std::string& text) {
    Report(text);
    EM_ASM({ document.title = "refused"; });
}

long PresentCount() { return TheSession().presents(); }

void Stopped() {
    const std::string title = "stopped " + std::to_string(PresentCount());
    EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}

// The session from the URL's parameters and the recording to play back, if any: the page has put
// that file, as it was fetched or chosen, into the program's current folder under its name, for
// the loader every host reads recordings with. False with the message shown when it is refused.
bool MakePageSession(const std::string& replay_name) {
    SessionSetup setup;
    setup.answer = options.answer;
    setup.seed = options.seed;
    setup.virtual_clock = options.seed.has_value();
    if (!replay_name.empty()) {
        LoadedReplay replay = LoadReplay(replay_name, ReplayNeeds::kSomething);
        if (replay.result == LoadedReplay::kNothingToReplay) {
            Refuse("The recording " + replay.Refusal(replay_name) + ".");
            return false;
        }
        if (!replay.ok()) {
            Refuse("The recording " + replay_name + " is refused: " + replay.error + ".");
            return false;
        }
        Report("Replaying " + replay_name + (replay.cut_short.empty() ? "" : " (its last line, cut short, left out)") +
               ". Escape ends it.");
        setup.script = std::move(replay.script);
        setup.end_with_script = true;
    }
    MakeSession(std::move(setup));
    if (replay_name.empty()) {
        std::string error;
        TheSession().Record(std::make_unique<PageRecording>(), error);
    }
    return true;
}

// The page's touch controls ask which stage runs (a tap means Return only in the game).
void TellStage() {
    EM_ASM({ Module.zingStage = UTF8ToString($0); }, stage == Stage::Game ? "game" : "intro");
}

void Step() {
    if (stage == Stage::Intro) {
        if (!IntroFrame()) {
            HandOver();
            stage = Stage::Game;
            TellStage();
        }
    } else if (stage == Stage::Game) {
        if (!GameFrame()) {
            // Where the game stood when it ended by itself: tests compare it with the other hosts'.
            EM_ASM({ Module.zingStateLine = UTF8ToString($0); }, StateLine().c_str());
            ending = 0;
        }
    }
}

bool AtStop() { return stop >= 0 && PresentCount() >= stop; }

void Tick() {
    if (ending) EndProgram(*ending);
    if (hidden || stage == Stage::Asking) return;
    // The sound test plays nothing in real time: as many presents as fit in most of a refresh.
    const double now = emscripten_get_now();
    // The player's pause: the kept frame stays on show and nothing advances; afterwards the game
    // goes on from where it was, without a burst of frames to catch up.
    if (ShowPausedFrame()) {
        paused = true;
        return;
    }
    if (paused) frame_clock.Start(now);
    paused = false;
    const int due = KeepingSound() ? 1 << 30 : frame_clock.Due(now);
    for (int i = 0; i < due && !AtStop() && !ending && !DisplayPaused(); ++i) {
        Step();
        if (AtStop()) Stopped();
        if (KeepingSound() && emscripten_get_now() - now > 12) break;
    }
}

void Start(Answer answer) {
    if (stage != Stage::Asking) return;
    SetPageAnswer(answer);
    int status = 0;
    stage = Stage::Intro;
    TellStage();
    if (!StartUp(&status)) ending = status;
    frame_clock.Start(emscripten_get_now());
}

EM_BOOL AnswerClicked(int, const EmscriptenMouseEvent*, void* answer) {
    // Inside the browser's own click handler, so full screen may be granted at once.
    Start(*static_cast<Answer*>(answer));
    EM_ASM({ if (Module.zingAnswered) Module.zingAnswered(); });
    return EM_TRUE;
}

// The page's full-screen button, also inside the browser's click handler (F11 and Alt+Enter come
// through SDL's events, and are granted at their key's release).
EM_BOOL FullscreenClicked(int, const EmscriptenMouseEvent*, void*) {
    ToggleFullscreen();
    return EM_TRUE;
}

}  // namespace

// The page's handles. The question is answered through its buttons' clicks (wired in main), also
// when a key presses them.
extern "C" {
// The page's visibility: hidden, nothing advances and the sound waits; shown again, the game goes
// on from where it was (no burst of frames to catch up).
EMSCRIPTEN_KEEPALIVE void zing_visibility(int seen) {
    if (hidden == !seen) return;
    hidden = !seen;
    HoldAudio(hidden);
    if (!hidden) frame_clock.Start(emscripten_get_now());
}
EMSCRIPTEN_KEEPALIVE long zing_presents() { return PresentCount(); }
// Where the game stands now, as the state line the hosts print at the end (tests read it).
EMSCRIPTEN_KEEPALIVE const char* zing_state() {
    static std::string line;
    line = StateLine();
    return line.c_str();
}
// The recording so far (the page offers it as a download).
EMSCRIPTEN_KEEPALIVE const char* zing_recording() { return recording.c_str(); }
// A recording chosen in the page while the question waits, put beside the program under `name`:
// played back instead of the player.
EMSCRIPTEN_KEEPALIVE void zing_replay(const char* name) {
    if (stage != Stage::Asking || !MakePageSession(name)) return;
    if (auto answer = TheSession().KnownAnswer()) {
        Start(*answer);
        EM_ASM({ if (Module.zingAnswered) Module.zingAnswered(); });
    }
}
// Goes on to present `n` and stops there again (tests send keys while the page is stopped).
EMSCRIPTEN_KEEPALIVE void zing_run_to(long n) {
    stop = n;
    frame_clock.Start(emscripten_get_now());
}
}

int main(int argc, char** argv) {
    std::string error;
    if (!ParsePageOptions(argc > 1 ? argv[1] : "", options, error)) {
        Refuse("This page's parameters are refused: " + error + ".");
        return 2;
    }
    // The page fetched the recording named by replay= before starting the program.
    if (!MakePageSession(options.replay)) return 2;
    stop = options.stop;
    if (options.keep_sound) KeepSound();
    static Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel};
    emscripten_set_click_callback("#zing-yes", &answers[0], EM_TRUE, AnswerClicked);
    emscripten_set_click_callback("#zing-no", &answers[1], EM_TRUE, AnswerClicked);
    emscripten_set_click_callback("#zing-cancel", &answers[2], EM_TRUE, AnswerClicked);
    emscripten_set_click_callback("#zing-fullscreen", nullptr, EM_TRUE, FullscreenClicked);
    // Animation frames: the browser's refresh rate, none while the page is hidden.
    emscripten_set_main_loop(Tick, 0, 0);
    if (auto answer = TheSession().KnownAnswer()) {
        Start(*answer);
    } else {
        EM_ASM({ if (Module.zingAsk) Module.zingAsk(); });
        // Once the question is on show, the GL context and its programs are made while the player
        // reads it, so the intro starts at once after the answer. The browser is not drawing the
        // page meanwhile, hence the pause for it to show the question first.
        emscripten_async_call([](void*) { if (stage == Stage::Asking) StartPlatform(); }, nullptr, 100);
    }
    return 0;
}
