#include <gtest/gtest.h>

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
    for (int i = 0; i < 10; i++) in.KeyPressed(kKeyLeft, true);
    EXPECT_EQ(in.TakeKeyHits(kKeyLeft), 1);
    EXPECT_TRUE(in.IsKeyDown(kKeyLeft));
}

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
    EXPECT_TRUE(in.TakeCloseRequest());
    EXPECT_FALSE(in.TakeCloseRequest());
}

TEST(InputState, UnknownKeysAndButtonsAreIgnored) {
    InputState in;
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
        in.KeyPressed(kKeyUp, false, 1);
        in.KeyPressed(kKeyUp, false, InputState::kKeyboard);
        focus ? in.FocusLost() : in.FlushKeys();
        EXPECT_FALSE(in.IsKeyDown(kKeyUp));
        in.KeyPressed(kKeyUp, false, 1);   // the pad pressing again is a new press
        EXPECT_EQ(in.TakeKeyHits(kKeyUp), 1);
        in.BeginEvents();
        in.KeyReleased(kKeyUp, 1);         // the keyboard's hold went with the flush
        EXPECT_FALSE(in.IsKeyDown(kKeyUp));
    }
}
