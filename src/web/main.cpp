// The page's program: the URL's parameters, the start-up question answered in the page, then the
// intro, the hand-over and the game, one frame step at a time from the browser's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <string>

#include "frame/program.h"
#include "platform/audio/sdl_device.h"
#include "platform/web/backend.h"
#include "platform/web/frame_clock.h"
#include "web/page_options.h"

namespace {

enum class Stage { Asking, Intro, Game };

PageOptions options;
Stage stage = Stage::Asking;
FrameClock frame_clock;
bool hidden = false;
long stop = -1;   // stop advancing after this present; -1: never
// The program is to end with this status. It ends from the main loop, whose callback the runtime
// expects to leave through exit(); an event handler would report that as an error.
std::optional<int> ending;

void Report(const std::string& text) {
    EM_ASM({ if (Module.zingMessage) Module.zingMessage(UTF8ToString($0)); }, text.c_str());
}

void Stopped() {
    const std::string title = "stopped " + std::to_string(PresentCount());
    EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}

void Step() {
    if (stage == Stage::Intro) {
        if (!IntroFrame()) {
            HandOver();
            stage = Stage::Game;
        }
    } else if (stage == Stage::Game) {
        if (!GameFrame()) ending = 0;
    }
}

bool AtStop() { return stop >= 0 && PresentCount() >= stop; }

void Tick() {
    if (ending) EndProgram(*ending);
    if (hidden || stage == Stage::Asking) return;
    const int due = frame_clock.Due(emscripten_get_now());
    for (int i = 0; i < due && !AtStop() && !ending; ++i) {
        Step();
        if (AtStop()) Stopped();
    }
}

void Start(Answer answer) {
    if (stage != Stage::Asking) return;
    PageSettings settings;
    settings.answer = answer;
    settings.seed = options.seed;
    SetPageSettings(settings);
    int status = 0;
    stage = Stage::Intro;
    if (!StartUp(&status)) ending = status;
    frame_clock.Start(emscripten_get_now());
}

EM_BOOL AnswerClicked(int, const EmscriptenMouseEvent*, void* answer) {
    // Inside the browser's own click handler, so full screen may be granted at once.
    Start(*static_cast<Answer*>(answer));
    EM_ASM({ if (Module.zingAnswered) Module.zingAnswered(); });
    return EM_TRUE;
}

}  // namespace

// The page's handles. The question's keys (Return: Yes, Escape: Cancel) come through here; its
// buttons are wired below.
extern "C" {
EMSCRIPTEN_KEEPALIVE void zing_answer(int answer) {
    Start(answer == 0 ? Answer::Yes : answer == 1 ? Answer::No : Answer::Cancel);
}
// The page's visibility: hidden, nothing advances and the sound waits; shown again, the game goes
// on from where it was (no burst of frames to catch up).
EMSCRIPTEN_KEEPALIVE void zing_visibility(int seen) {
    if (hidden == !seen) return;
    hidden = !seen;
    HoldAudio(hidden);
    if (!hidden) frame_clock.Start(emscripten_get_now());
}
EMSCRIPTEN_KEEPALIVE long zing_presents() { return PresentCount(); }
// Goes on to present `n` and stops there again (tests send keys while the page is stopped).
EMSCRIPTEN_KEEPALIVE void zing_run_to(long n) {
    stop = n;
    frame_clock.Start(emscripten_get_now());
}
}

int main(int argc, char** argv) {
    std::string error;
    if (!ParsePageOptions(argc > 1 ? argv[1] : "", options, error)) {
        Report("This page's parameters are refused: " + error + ".");
        EM_ASM({ document.title = "refused"; });
        return 2;
    }
    stop = options.stop;
    static Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel};
    emscripten_set_click_callback("#zing-yes", &answers[0], EM_TRUE, AnswerClicked);
    emscripten_set_click_callback("#zing-no", &answers[1], EM_TRUE, AnswerClicked);
    emscripten_set_click_callback("#zing-cancel", &answers[2], EM_TRUE, AnswerClicked);
    // Animation frames: the browser's refresh rate, none while the page is hidden.
    emscripten_set_main_loop(Tick, 0, 0);
    if (options.answer)
        Start(*options.answer);
    else
        EM_ASM({ if (Module.zingAsk) Module.zingAsk(); });
    return 0;
}
