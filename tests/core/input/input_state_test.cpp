/*
 * Feeds InputState presses, releases, clicks and close requests by hand and checks what a reader
 * gets back. Events come in batches opened by BeginEvents: a key pressed and released within one
 * batch reads as down until the next BeginEvents, so a quick tap is not missed by code that looks
 * only between batches. Hits are counted apart from the down state and are reset by taking them.
 * Later tests add the source of each key event, as several sources can hold one key, and an
 * observer that logs the changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/core/input/input_state.h"

TEST(InputState, HitsCountPressesAndResetWhenAsked) {
    InputState in;
    in.KeyPressed(kKeySpace, false);
    in.KeyReleased(kKeySpace);
    in.KeyPressed(kKeySpace, false);
    EXPECT_EQ(in.TakeKeyHits(kKeySpace), 2);
    EXPECT_EQ(in.TakeKeyHits(kKeySpace), 0);
    // Still down after the second press. The release further on gets a BeginEvents before it, so
    // that it falls in a later batch than the press and takes effect at once.
    EXPECT_TRUE(in.IsKeyDown(kKeySpace));
    EXPECT_EQ(in.TakeKeyHits(kKeyEnter), 0);   // other keys untouched
    in.BeginEvents();
    in.KeyReleased(kKeySpace);
    EXPECT_FALSE(in.IsKeyDown(kKeySpace));
}

TEST(InputState, ATapWithinOneBatchIsHeldUntilTheNextBatch) {
    InputState in;
    in.BeginEvents();
    in.KeyPressed(kKeyEnter, false);
    in.KeyReleased(kKeyEnter);
    EXPECT_TRUE(in.IsKeyDown(kKeyEnter));
    // Opening the next batch carries out the release that was put off. The hit is not lost with
    // it: the count stays until it is taken.
    in.BeginEvents();
    EXPECT_FALSE(in.IsKeyDown(kKeyEnter));
    EXPECT_EQ(in.TakeKeyHits(kKeyEnter), 1);

    // Pressed in one batch, released in a later one: up at once.
    in.KeyPressed(kKeyEnter, false);
    in.BeginEvents();
    in.KeyReleased(kKeyEnter);
    EXPECT_FALSE(in.IsKeyDown(kKeyEnter));

    // Tap, then pressed again in the same batch: stays down.
    in.BeginEvents();
    in.KeyPressed(kKeyUp, false);
    in.KeyReleased(kKeyUp);
    in.KeyPressed(kKeyUp, false);
    // The second press cancelled the release that was waiting, so this BeginEvents has nothing to
    // let go.
    in.BeginEvents();
    EXPECT_TRUE(in.IsKeyDown(kKeyUp));

    // A flushed tap does not come back.
    in.KeyPressed(kKeySpace, false);
    in.KeyReleased(kKeySpace);
    in.FlushKeys();
    EXPECT_FALSE(in.IsKeyDown(kKeySpace));
    in.BeginEvents();
    EXPECT_FALSE(in.IsKeyDown(kKeySpace));
}

TEST(InputState, RepeatsAreNotPresses) {
    InputState in;
    in.KeyPressed(kKeyLeft, false);
    // One press and ten repeats leave a count of 1, so holding a key down does not act like
    // tapping it.
    for (int i = 0; i < 10; i++) in.KeyPressed(kKeyLeft, true);
    EXPECT_EQ(in.TakeKeyHits(kKeyLeft), 1);
    EXPECT_TRUE(in.IsKeyDown(kKeyLeft));
}

// Both ways of clearing run through the same checks. Held keys and their untaken hits go, while
// clicks and a close request wait until they are taken.
TEST(InputState, FlushAndFocusLossClearKeysButNotMouseOrClose) {
    for (bool focus : {false, true}) {
        InputState in;
        in.KeyPressed(kKeyUp, false);
        in.KeyPressed(kKeyEscape, false);
        in.ButtonPressed(1);
        in.CloseRequest();
        if (focus) in.FocusLost(); else in.FlushKeys();
        EXPECT_FALSE(in.IsKeyDown(kKeyUp));
        EXPECT_EQ(in.TakeKeyHits(kKeyUp), 0);
        EXPECT_EQ(in.TakeKeyHits(kKeyEscape), 0);
        EXPECT_EQ(in.TakeButtonHits(1), 1);
        EXPECT_TRUE(in.TakeCloseRequest());
    }
}

TEST(InputState, MouseAndCloseResetWhenAsked) {
    InputState in;
    in.ButtonPressed(1);
    in.ButtonPressed(1);
    in.ButtonPressed(3);
    EXPECT_EQ(in.TakeButtonHits(1), 2);
    EXPECT_EQ(in.TakeButtonHits(1), 0);
    EXPECT_EQ(in.TakeButtonHits(3), 1);
    EXPECT_FALSE(in.TakeCloseRequest());
    in.CloseRequest();
    in.CloseRequest();
    // A close request is a flag and not a count: two requests give one true, then false. Clicks,
    // by contrast, add up for each button separately.
    EXPECT_TRUE(in.TakeCloseRequest());
    EXPECT_FALSE(in.TakeCloseRequest());
}

TEST(InputState, UnknownKeysAndButtonsAreIgnored) {
    InputState in;
    // -1 and 256 lie close to the ends of the key range and 100000 far beyond. Each call has to
    // leave the state alone and the reads have to give 0 or false.
    for (int k : {-1, 256, 100000}) {
        in.KeyPressed(k, false);
        in.KeyReleased(k);
        in.ButtonPressed(k);
        EXPECT_EQ(in.TakeKeyHits(k), 0);
        EXPECT_FALSE(in.IsKeyDown(k));
        EXPECT_EQ(in.TakeButtonHits(k), 0);
    }
}

// The keyboard and two controllers: a key held by several is one key, up only once every holder
// has let go, and a second holder's press is no new press.
TEST(InputState, AKeyHeldBySeveralSourcesIsOneKey) {
    constexpr int kb = InputState::kKeyboard, pad1 = 1, pad2 = 2;
    // `hits_after` is the running total since the case began, not the hits of this one step. In
    // the last case it stays 1 through both holders' presses and releases and becomes 2 when the
    // pad presses again.
    struct Step { bool press; int source; bool down_after; int hits_after; };
    struct Case { const char* name; std::vector<Step> steps; };
    const Case cases[] = {
        {"keyboard then pad, keyboard lets go first",
         {{true, kb, true, 1}, {true, pad1, true, 1}, {false, kb, true, 1}, {false, pad1, false, 1}}},
        {"pad then keyboard, pad lets go first",
         {{true, pad1, true, 1}, {true, kb, true, 1}, {false, pad1, true, 1}, {false, kb, false, 1}}},
        {"two pads and the keyboard",
         {{true, pad1, true, 1}, {true, pad2, true, 1}, {true, kb, true, 1},
          {false, pad2, true, 1}, {false, kb, true, 1}, {false, pad1, false, 1}}},
        {"a source letting go twice or a key it never held changes nothing",
         {{true, pad1, true, 1}, {false, pad2, true, 1}, {false, kb, true, 1}, {false, pad1, false, 1},
          {false, pad1, false, 1}}},
        {"pressed again once all let go: a new press",
         {{true, kb, true, 1}, {true, pad1, true, 1}, {false, kb, true, 1}, {false, pad1, false, 1},
          {true, pad1, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputState in;
        int hits = 0, n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            in.BeginEvents();   // one step a batch: releases take effect at once
            if (s.press)
                in.KeyPressed(kKeySpace, false, s.source);
            else
                in.KeyReleased(kKeySpace, s.source);
            // Taking the hits resets the count, so they are added up here to compare with the
            // running total.
            hits += in.TakeKeyHits(kKeySpace);
            EXPECT_EQ(in.IsKeyDown(kKeySpace), s.down_after);
            EXPECT_EQ(hits, s.hits_after);
        }
    }
}

TEST(InputState, FlushAndFocusLossLetGoForEverySource) {
    for (bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "focus lost" : "flushed");
        InputState in;
        // Two sources hold the key, so a flush that cleared only one of them would leave it down.
        in.KeyPressed(kKeyUp, false, 1);
        in.KeyPressed(kKeyUp, false, InputState::kKeyboard);
        focus ? in.FocusLost() : in.FlushKeys();
        EXPECT_FALSE(in.IsKeyDown(kKeyUp));
        in.KeyPressed(kKeyUp, false, 1);   // the pad pressing again is a new press
        // Exactly 1: the flush also dropped the hit of the first press, which would otherwise make
        // 2.
        EXPECT_EQ(in.TakeKeyHits(kKeyUp), 1);
        // Without a new batch the release below would share one with the press, and the key would
        // still read as down.
        in.BeginEvents();
        in.KeyReleased(kKeyUp, 1);         // the keyboard's hold went with the flush
        EXPECT_FALSE(in.IsKeyDown(kKeyUp));
    }
}

// What an observer (a recording) is told: each change as the state decides it, in order, and
// nothing that changes nothing for the rules; their own reading and flushing are not told.
TEST(InputState, TheObserverIsToldEachChangeAndNothingElse) {
    // Writes each call as a short word and the key or button number, so that one string comparison
    // checks the order, the flags and the absence of extra calls.
    struct Told : InputObserver {
        std::string log;
        // `hit` is false when a repeat puts the key down again without counting as a press.
        void KeyWentDown(int key, bool hit) override { log += (hit ? "down " : "again ") + std::to_string(key) + ";"; }
        // `held` is true when the release came in the same batch as the press, so the key still
        // reads as down until the next batch.
        void KeyWentUp(int key, bool held) override { log += (held ? "tap " : "up ") + std::to_string(key) + ";"; }
        void FocusWasLost() override { log += "unfocus;"; }
        void ButtonWentDown(int button) override { log += "button " + std::to_string(button) + ";"; }
        void CloseWasRequested() override { log += "close;"; }
    };
    constexpr int kb = InputState::kKeyboard, pad = 1, k = kKeyLeft;
    // Click, Close and FocusLost steps leave `key` at 0; the last case shows that such a Click is
    // told as button 1.
    struct Step { InputKind kind; int key = 0, source = InputState::kKeyboard; };
    struct Case { const char* name; std::vector<std::vector<Step>> batches; const char* told; };
    // In the third case the focus loss lets the key go and the repeat brings it back, told as
    // "again". The second batch therefore starts with the key down, yet a KeyDown from the same
    // source is told as a new press. Its release is a tap, and the repeat after that takes the key
    // back before the tap's hold ends.
    const Case cases[] = {
        {"a press, its repeats and its release a batch later",
         {{{InputKind::KeyDown, k, kb}, {InputKind::KeyRepeat, k, kb}}, {{InputKind::KeyUp, k, kb}}},
         "down 37;up 37;"},
        {"a tap within one batch is held until the next",
         {{{InputKind::KeyDown, k, kb}, {InputKind::KeyUp, k, kb}}}, "down 37;tap 37;"},
        {"a repeat brings back a key let go, or one about to go",
         {{{InputKind::KeyDown, k, kb}, {InputKind::FocusLost}, {InputKind::KeyRepeat, k, kb}},
          {{InputKind::KeyDown, k, kb}, {InputKind::KeyUp, k, kb}, {InputKind::KeyRepeat, k, kb}}},
         "down 37;unfocus;again 37;down 37;tap 37;again 37;"},
        {"a second holder's press and the first one's release change nothing",
         {{{InputKind::KeyDown, k, pad}, {InputKind::KeyDown, k, kb}}, {{InputKind::KeyUp, k, pad}},
          {{InputKind::KeyUp, k, kb}}},
         "down 37;up 37;"},
        {"keys and buttons out of range are no change",
         {{{InputKind::KeyDown, -1, kb}, {InputKind::KeyUp, 256, kb}}}, ""},
        {"clicks and close requests",
         {{{InputKind::Click}, {InputKind::Close}}}, "button 1;close;"},
    };
    for (const Case& c : cases) {
        InputState in;
        Told told;
        in.SetObserver(&told);
        for (const auto& batch : c.batches) {
            in.BeginEvents();
            for (const Step& s : batch) in.Feed(s.kind, s.key, s.source);
            // Reading between batches, as the rules would, must add nothing to the log.
            in.TakeKeyHits(k);
        }
        in.FlushKeys();   // the rules' own: nothing told
        EXPECT_EQ(told.log, c.told) << c.name;
    }
}
