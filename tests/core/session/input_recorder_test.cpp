// Recording the rules' input: the script written for hand-picked batches, and, for thousands of
// random batches and random polling by the rules, an input state fed from the written script the
// way the capture tool and --replay feed it answers every question exactly as the live one did.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/session/input_recorder.h"
#include "platform/core/input/input_state.h"
#include "platform/input.h"

namespace {

using K = ScriptEvent::Kind;

// Applies one event to the input state as the live back end does.
void Apply(InputState& in, K kind, int key) {
    switch (kind) {
        case K::kDown: in.KeyPressed(key, false); break;
        case K::kRepeat: in.KeyPressed(key, true); break;
        case K::kUp: in.KeyReleased(key); break;
        case K::kUnfocus: in.FocusLost(); break;
        case K::kClick: in.ButtonPressed(1); break;
        case K::kClose: in.CloseRequest(); break;
        case K::kPress: break;
    }
}

struct Event {
    K kind;
    int key = 0;
};
using Batch = std::vector<Event>;

// The live side: batch b is read after present b (b from 1) and recorded as the input state
// takes it.
std::string Record(const std::vector<Batch>& batches, InputState* live = nullptr) {
    std::string text;
    InputRecorder rec([&](const std::string& lines) { text += lines; return true; });
    rec.Seed(77);
    rec.Answered(Answer::No);
    InputState in;
    in.SetObserver(&rec);
    for (const Batch& b : batches) {
        rec.Present();
        in.BeginEvents();
        for (const Event& e : b) Apply(in, e.kind, e.key);
    }
    in.SetObserver(nullptr);
    rec.Close();
    if (live) *live = in;
    return text;
}

TEST(InputRecorder, BatchesAreWrittenWithTheStampTheRulesSeeThemAt) {
    struct Case {
        const char* what;
        std::vector<Batch> batches;
        std::string lines;   // after the header
    };
    const Case cases[] = {
        {"nothing", {{}, {}}, ""},
        {"down, then up a batch later", {{{K::kDown, kKeyUp}}, {{K::kUp, kKeyUp}}}, "2 down Up\n3 up Up\n"},
        {"a tap within one batch is a press", {{}, {{K::kDown, kKeySpace}, {K::kUp, kKeySpace}}}, "3 press Space\n"},
        {"a held key's repeats change nothing",
         {{{K::kDown, kKeyLeft}}, {{K::kRepeat, kKeyLeft}, {K::kRepeat, kKeyLeft}}},
         "2 down Left\n"},
        {"a repeat after a focus loss brings the key back",
         {{{K::kDown, kKeyLeft}}, {{K::kUnfocus}, {K::kRepeat, kKeyLeft}}},
         "2 down Left\n3 unfocus\n3 repeat Left\n"},
        {"keys the rules never read are left out", {{{K::kDown, 'A'}, {K::kDown, -1}, {K::kUp, 'A'}}}, ""},
        {"clicks and close requests", {{{K::kClick}}, {{K::kClose}, {K::kClose}}}, "2 click\n3 close\n3 close\n"},
        {"a tap after a release of the held key",
         {{{K::kDown, kKeyUp}}, {{K::kUp, kKeyUp}, {K::kDown, kKeyUp}, {K::kUp, kKeyUp}}},
         "2 down Up\n3 up Up\n3 press Up\n"},
        {"a repeat ending a tap's pending release is let go with the next stamp",
         {{{K::kDown, kKeyUp}, {K::kUp, kKeyUp}, {K::kRepeat, kKeyUp}, {K::kUp, kKeyUp}}},
         "2 down Up\n2 up Up\n2 repeat Up\n3 up Up\n"},
        {"a repeat that changes nothing is not written, after a release and a new press too",
         {{{K::kDown, kKeyUp}}, {{K::kUp, kKeyUp}, {K::kDown, kKeyUp}, {K::kRepeat, kKeyUp}}},
         "2 down Up\n3 up Up\n3 down Up\n"},
        {"a tap cut by a focus loss stays as it was",
         {{{K::kDown, kKeyEnter}, {K::kUnfocus}, {K::kUp, kKeyEnter}}},
         "2 down Return\n2 unfocus\n2 up Return\n"},
        {"the batch of the last present is written at the end",
         {{}, {}, {{K::kDown, kKeyEscape}, {K::kUp, kKeyEscape}}},
         "4 press Escape\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Record(c.batches), "zingorbals-keys 1\nseed 77\nanswer no\n" + c.lines) << c.what;
    }
}

TEST(InputRecorder, AFailedWriteStopsTheRecording) {
    int calls = 0;
    InputRecorder rec([&](const std::string&) { return ++calls < 2; });
    rec.Seed(1);
    EXPECT_FALSE(rec.ok());
    rec.Answered(Answer::No);
    rec.Present();
    rec.ButtonWentDown(1);
    rec.Close();
    EXPECT_EQ(calls, 2);
}

struct StateSink : ScriptPlayer::Sink {
    InputState* in;
    void Feed(K kind, int key) override { Apply(*in, kind, key); }
};

TEST(InputRecorder, AReplayedRecordingAnswersTheRulesExactlyAsTheLiveInput) {
    const int keys[] = {kKeyEnter, kKeyEscape, kKeySpace, kKeyLeft, kKeyUp, kKeyRight, 'A'};
    const int named = 6;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
        const int presents = 40;
        // Input: mostly plausible key traffic, with some of everything the back end can send.
        std::vector<Batch> batches(presents);
        for (Batch& b : batches) {
            for (int i = pick(5) == 0 ? pick(7) : pick(3); i > 0; --i) {
                const int r = pick(40);
                Event e{K::kDown, keys[pick(std::size(keys))]};
                if (r < 14) e.kind = K::kDown;
                else if (r < 28) e.kind = K::kUp;
                else if (r < 35) e.kind = K::kRepeat;
                else if (r < 37) e.kind = K::kUnfocus;
                else if (r < 39) e.kind = K::kClick;
                else e.kind = K::kClose;
                b.push_back(e);
            }
        }
        // The rules' polling in each frame, the same on both sides: which keys are asked about,
        // which hit counts taken, and now and then a flush.
        struct Poll { unsigned take_hits; bool flush, take_click, take_close; };
        std::vector<Poll> polls(presents + 1);
        for (Poll& p : polls) p = {(unsigned)rng(), pick(15) == 0, pick(3) == 0, pick(3) == 0};

        auto run_rules = [&](InputState& in, const Poll& p, std::vector<int>& seen) {
            for (int k = 0; k < named; ++k) {
                seen.push_back(in.IsKeyDown(keys[k]));
                if (p.take_hits >> k & 1) seen.push_back(in.TakeKeyHits(keys[k]));
            }
            if (p.take_click) seen.push_back(in.TakeButtonHits(1));
            if (p.take_close) seen.push_back(in.TakeCloseRequest());
            if (p.flush) in.FlushKeys();
        };

        // Live: frame n's rules, present n, batch n.
        std::vector<int> live_seen, replay_seen;
        {
            std::string text;
            InputRecorder rec([&](const std::string& lines) { text += lines; return true; });
            InputState in;
            in.SetObserver(&rec);
            for (int n = 1; n <= presents; ++n) {
                run_rules(in, polls[n - 1], live_seen);
                rec.Present();
                in.BeginEvents();
                for (const Event& e : batches[n - 1]) Apply(in, e.kind, e.key);
            }
            run_rules(in, polls[presents], live_seen);
            rec.Close();

            // Replay: stamps up to 1 before the first frame, stamp n + 1 fed after present n and
            // before the back end's own (empty) batch.
            KeyScript script;
            std::string error;
            ASSERT_TRUE(ParseKeyScript(text, script, error)) << error << "\n" << text;
            ScriptPlayer player(script.events);
            InputState replay;
            StateSink sink;
            sink.in = &replay;
            player.Feed(1, sink);
            for (int n = 1; n <= presents; ++n) {
                run_rules(replay, polls[n - 1], replay_seen);
                player.Feed(n + 1, sink);
                replay.BeginEvents();
            }
            run_rules(replay, polls[presents], replay_seen);
            ASSERT_EQ(live_seen, replay_seen) << "seed " << seed << ", recording:\n" << text;
        }
    }
}

}  // namespace
