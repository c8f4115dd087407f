#include "platform/core/session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>
#include <string>

#include "tests/core/fixtures.h"
#include "platform/input.h"

namespace {

// What the session gives a recording, and when it says to keep it.
struct Memory : RecordingOutput {
    std::string* text;
    bool* kept;
    Memory(std::string* t, bool* k) : text(t), kept(k) {}
    bool Write(const std::string& lines, std::string&) override {
        *text += lines;
        return true;
    }
    void Keep() override { *kept = true; }
    std::string Name() const override { return "memory"; }
};

}  // namespace

// Where the clock comes from: the host's own, a seed advancing a frame's worth a present, or a
// playback's seed (the script's, else the one default) followed by the host's time.
TEST(Session, TheClockOfEachKindOfRun) {
    struct Case {
        const char* what;
        SessionSetup setup;
        uint32_t first, after_two_presents;   // read at host times 5000, then 5100
    };
    SessionSetup real, virtual_seeded, virtual_script, playback, playback_default;
    virtual_seeded.seed = 7;
    virtual_seeded.virtual_clock = true;
    virtual_script.script = ParsedScript("seed 9\n10 press Space\n");
    virtual_script.virtual_clock = true;
    playback.script = ParsedScript("seed 9\n10 press Space\n");
    playback_default.script = ParsedScript("10 press Space\n");
    const Case cases[] = {
        {"the host's clock", real, 5000, 5100},
        {"a given seed, virtual", virtual_seeded, 7, 7 + 33},
        {"the script's seed, virtual", virtual_script, 9, 9 + 33},
        {"the script's seed, then time", playback, 9, 109},
        {"no seed line: 1, then time", playback_default, kDefaultScriptSeed, kDefaultScriptSeed + 100},
    };
    for (const Case& c : cases) {
        Session s(c.setup);
        EXPECT_EQ(s.Clock(5000), c.first) << c.what;
        s.Presented();
        s.Presented();
        EXPECT_EQ(s.Clock(5100), c.after_two_presents) << c.what;
    }
}

TEST(Session, TheAnswerGivenOrThePlaybacksOrAsked) {
    SessionSetup given, scripted, both;
    given.answer = Answer::Yes;
    scripted.script = ParsedScript("answer cancel\n");
    both = scripted;
    both.answer = Answer::No;   // what the host was told wins over the script
    int asked = 0;
    auto ask = [&] { ++asked; return Answer::No; };
    EXPECT_EQ(Session(given).Answered(ask), Answer::Yes);
    EXPECT_EQ(Session(scripted).Answered(ask), Answer::Cancel);
    EXPECT_EQ(Session(both).Answered(ask), Answer::No);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Session(SessionSetup{}).Answered(ask), Answer::No);
    EXPECT_EQ(asked, 1);
}

// A run ends through the session: after the stop present, after a playback's last events (where
// the host asks for it), or when the player presses Escape or closes the window during a playback,
// whose other input never reaches the rules.
TEST(Session, HowARunEnds) {
    SessionSetup stop;
    stop.stop = 3;
    Session stopped(stop);
    stopped.Presented();
    stopped.Presented();
    EXPECT_FALSE(stopped.ending());
    stopped.Presented();
    EXPECT_EQ(stopped.ending(), 0);

    SessionSetup ends;
    ends.script = ParsedScript("2 press Space\n");
    ends.end_with_script = true;
    Session played(ends);
    played.Presented();
    played.Presented();
    EXPECT_FALSE(played.ending()) << "the frame of the last events has not been shown yet";
    played.Presented();
    EXPECT_EQ(played.ending(), 0);

    SessionSetup holds = ends;
    holds.end_with_script = false;
    Session held(holds);
    for (int i = 0; i < 10; ++i) held.Presented();
    EXPECT_FALSE(held.ending());

    EXPECT_FALSE(held.PlayerInput(InputKind::KeyDown, kKeySpace));
    EXPECT_FALSE(held.ending());
    for (InputKind kind : {InputKind::KeyDown, InputKind::Close}) {
        Session s(holds);
        EXPECT_FALSE(s.PlayerInput(kind, kind == InputKind::Close ? 0 : kKeyEscape));
        EXPECT_EQ(s.ending(), 0);
    }
    InputState input;
    Session live(SessionSetup{}, input);
    EXPECT_TRUE(live.PlayerInput(InputKind::KeyDown, kKeyEscape));
    EXPECT_FALSE(live.ending());
}

// A recording holds the answer, the first clock reading and the rules' events, stamped with the
// frame they act in; it is worth keeping once the first frame is shown, and not before.
TEST(Session, ARecordingOfTheRun) {
    std::string text;
    bool kept = false;
    InputState input;
    Session s(SessionSetup{}, input);
    s.PlayerInput(InputKind::KeyDown, kKeyRight, 1);   // a controller holds Right from the start
    std::string error;
    ASSERT_TRUE(s.Record(std::make_unique<Memory>(&text, &kept), error)) << error;
    EXPECT_EQ(s.Answered([] { return Answer::No; }), Answer::No);
    s.Clock(4242);
    s.Clock(9999);   // only the first reading seeds the random numbers
    EXPECT_FALSE(kept);
    s.Presented();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(s.PlayerInput(InputKind::KeyDown, kKeyLeft));
    EXPECT_TRUE(s.PlayerInput(InputKind::KeyDown, kKeyRight));   // held by another source: not written
    s.Presented();
    s.Close();
    KeyScript back;
    ASSERT_TRUE(ParseKeyScript(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(back.answer, Answer::No);
    EXPECT_EQ(back.seed, 4242u);
    ASSERT_EQ(back.events.size(), 1u) << text;
    EXPECT_EQ(back.events[0].frame, 2);
    EXPECT_EQ(back.events[0].key, kKeyLeft);
}

TEST(Session, ARecordingDroppedWhenNoFrameWasShown) {
    std::string text;
    bool kept = false;
    struct Dropping : Memory {
        bool* finished_kept;
        Dropping(std::string* t, bool* k, bool* f) : Memory(t, k), finished_kept(f) {}
        void Finish(bool kept) override { *finished_kept = kept; }
    };
    bool finished_kept = true;
    Session s(SessionSetup{});
    std::string error;
    ASSERT_TRUE(s.Record(std::make_unique<Dropping>(&text, &kept, &finished_kept), error));
    s.Answered([] { return Answer::Cancel; });
    testing::internal::CaptureStderr();
    s.Close();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(finished_kept);
    EXPECT_NE(said.find("no game was recorded; memory is left as it was"), std::string::npos) << said;
}

// The player's pause: nothing the player does in it reaches the rules or the recording but what
// keeps them true to the keys (releases of keys held before, the focus lost, a close), and
// Escape, which ends the pause and does what it always does. A key pressed in the pause stays the
// pause's, repeats and all, until it is released, from whatever source.
TEST(Session, WhatReachesTheRulesInAPause) {
    enum Op { kIn, kPause, kResume, kPresent };
    struct Step {
        Op op;
        InputKind kind = InputKind::KeyDown;
        int key = 0;
        int source = InputState::kKeyboard;
    };
    const Step pause{kPause}, resume{kResume}, present{kPresent};
    auto down = [](int key, int source = InputState::kKeyboard) { return Step{kIn, InputKind::KeyDown, key, source}; };
    auto up = [](int key, int source = InputState::kKeyboard) { return Step{kIn, InputKind::KeyUp, key, source}; };
    auto repeat = [](int key) { return Step{kIn, InputKind::KeyRepeat, key}; };
    const Step click{kIn, InputKind::Click}, unfocus{kIn, InputKind::FocusLost}, close{kIn, InputKind::Close};
    struct Case {
        const char* what;
        std::vector<Step> steps;   // a present follows them
        const char* recorded;      // the recording's events
        bool paused_after;
        std::vector<int> held;     // down for the rules after the steps
    };
    const Case cases[] = {
        {"nothing in a pause", {pause, down(kKeySpace), up(kKeySpace), click, repeat(kKeyUp)}, "", true, {}},
        {"a key held from before is let go", {down(kKeyUp), present, pause, up(kKeyUp)}, "1 down Up\n2 up Up\n", true,
         {}},
        {"a key held from before repeats for nobody", {down(kKeyUp), pause, repeat(kKeyUp)}, "1 down Up\n", true,
         {kKeyUp}},
        {"a key pressed in the pause is not the rules' after it", {pause, down(kKeyLeft), resume, repeat(kKeyLeft),
         up(kKeyLeft), down(kKeyRight)}, "1 down Right\n", false, {kKeyRight}},
        {"a controller's press in the pause, the keyboard's after it",
         {pause, down(kKeySpace, 1), resume, down(kKeySpace), up(kKeySpace, 1)}, "1 down Space\n", false, {kKeySpace}},
        {"Escape ends the pause and goes on", {pause, down(kKeyEscape), down(kKeySpace)},
         "1 down Escape\n1 down Space\n", false, {kKeyEscape, kKeySpace}},
        {"the focus lost and a close go on", {down(kKeyUp), present, pause, unfocus, close},
         "1 down Up\n2 unfocus\n2 close\n", true, {}},
        {"the release of a key pressed in the pause after the focus is lost", {pause, down(kKeyLeft), unfocus, resume,
         up(kKeyLeft)}, "1 unfocus\n", false, {}},
        {"a key pressed in the pause, let go unseen, pressed again", {pause, down(kKeyLeft), resume, unfocus,
         down(kKeyLeft)}, "1 unfocus\n1 down Left\n", false, {kKeyLeft}},
        {"no pause: everything goes on", {down(kKeySpace), click, up(kKeySpace)}, "1 press Space\n1 click\n", false,
         {kKeySpace}},
    };
    for (const Case& c : cases) {
        std::string text, error;
        bool kept = false;
        InputState input;
        Session s(SessionSetup{}, input);
        ASSERT_TRUE(s.Record(std::make_unique<Memory>(&text, &kept), error)) << error;
        for (const Step& step : c.steps) {
            if (step.op == kIn) {
                s.PlayerInput(step.kind, step.key, step.source);
            } else if (step.op == kPresent) {
                s.Presented();
                input.BeginEvents();
            } else {
                s.Pause(step.op == kPause);
            }
        }
        EXPECT_EQ(s.paused(), c.paused_after) << c.what;
        for (int key : {kKeyEscape, kKeySpace, kKeyLeft, kKeyUp, kKeyRight}) {
            const bool held = std::find(c.held.begin(), c.held.end(), key) != c.held.end();
            EXPECT_EQ(input.IsKeyDown(key), held) << c.what << ": key " << key;
        }
        EXPECT_EQ(input.TakeButtonHits(1), std::string(c.recorded).find("click") != std::string::npos) << c.what;
        s.Presented();
        s.Close();
        std::string events;   // the lines after the format, answer and seed
        for (size_t at = text.find('\n') + 1; at < text.size();) {
            const size_t end = text.find('\n', at) + 1;
            if (std::isdigit((unsigned char)text[at])) events += text.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(events, c.recorded) << c.what;
    }
}

// A playback goes on pausing and resuming with the player, and Escape in a pause still ends it.
TEST(Session, APlaybackPaused) {
    SessionSetup setup;
    setup.script = ParsedScript("1 down Space\n");
    InputState input;
    Session s(setup, input);
    s.Pause(true);
    EXPECT_FALSE(s.PlayerInput(InputKind::KeyDown, kKeyLeft));
    EXPECT_FALSE(s.ending());
    EXPECT_TRUE(input.IsKeyDown(kKeySpace)) << "the script's own input stays";
    EXPECT_FALSE(s.PlayerInput(InputKind::KeyDown, kKeyEscape));
    EXPECT_FALSE(s.paused());
    EXPECT_EQ(s.ending(), 0);
}

// A recording the player never named (the page's, in its memory) is dropped without a word: there
// is nothing of theirs to be left as it was.
TEST(Session, ARecordingInMemoryDroppedSilently) {
    std::string text;
    bool kept = false;
    struct Unnamed : Memory {
        using Memory::Memory;
        bool TellsDropped() const override { return false; }
    };
    Session s(SessionSetup{});
    std::string error;
    ASSERT_TRUE(s.Record(std::make_unique<Unnamed>(&text, &kept), error));
    s.Answered([] { return Answer::Cancel; });
    testing::internal::CaptureStderr();
    s.Close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(kept);
}
