#include "platform/core/session/session.h"

#include <gtest/gtest.h>

#include <memory>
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
