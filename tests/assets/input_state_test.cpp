/*
 * Feeds key, mouse button and close events to an InputState by hand and checks what the game would
 * read back. Two views of a key are tested side by side: whether it is down now, and how many
 * presses came since the last question, which the asking resets. BeginEvents marks the start of a
 * batch of events, and it decides when a release takes effect.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/core/input_state.h"

TEST(InputState, HitsCountPressesAndResetWhenAsked) {
    InputState in;
    in.KeyPressed(kKeySpace, false);
    in.KeyReleased(kKeySpace);
    in.KeyPressed(kKeySpace, false);
    // The release in between takes nothing off the count, and taking the hits leaves the key held.
    EXPECT_EQ(in.TakeKeyHits(kKeySpace), 2);
    EXPECT_EQ(in.TakeKeyHits(kKeySpace), 0);
    EXPECT_TRUE(in.IsKeyDown(kKeySpace));
    EXPECT_EQ(in.TakeKeyHits(kKeyEnter), 0);   // other keys untouched
    // Starts a new batch, so the press is now an old one and the release below acts at once.
    in.BeginEvents();
    in.KeyReleased(kKeySpace);
    EXPECT_FALSE(in.IsKeyDown(kKeySpace));
}

// A tap shorter than a batch would be missed by code that only asks whether the key is down, so
// its release waits for the next BeginEvents.
TEST(InputState, ATapWithinOneBatchIsHeldUntilTheNextBatch) {
    InputState in;
    in.BeginEvents();
    in.KeyPressed(kKeyEnter, false);
    in.KeyReleased(kKeyEnter);
    EXPECT_TRUE(in.IsKeyDown(kKeyEnter));
    in.BeginEvents();
    EXPECT_FALSE(in.IsKeyDown(kKeyEnter));
    // The hit count is separate from the held state and outlives the batch change.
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
    // The second press must cancel the waiting release, or the next BeginEvents would let go of a
    // key still held.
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

// Both ways of dropping keys must act alike, so the same events run once through each.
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
    // Numbers outside the known range must be ignored by the calls that record and answered with
    // zero or false by those that ask.
    for (int k : {-1, 256, 100000}) {
        in.KeyPressed(k, false);
        in.KeyReleased(k);
        in.ButtonPressed(k);
        EXPECT_EQ(in.TakeKeyHits(k), 0);
        EXPECT_FALSE(in.IsKeyDown(k));
        EXPECT_EQ(in.TakeButtonHits(k), 0);
    }
}
