// SDL events as the program sees them through the polled input.
#include <SDL.h>

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/session/session.h"
#include "platform/sdl/events.h"
#include "tests/gl/gl_fixture.h"

namespace {

void Push(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// The events so far, handled as the display's pump would, without a present.
void PlayerInputs() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void PushButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    SDL_PushEvent(&e);
}

class InputTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Present();   // drain whatever the window system sent at start
        FlushKeys();
        MouseHit(1);
        CloseRequested();
    }
};

}  // namespace

TEST(InputMapping, SdlKeysBecomeVirtualKeyCodes) {
    struct Case { SDL_Keycode sdl; int vk; } cases[] = {
        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},
        {SDLK_LEFT, 37}, {SDLK_UP, 38}, {SDLK_RIGHT, 39}, {SDLK_F1, -1}, {SDLK_LSHIFT, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKey(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST_F(InputTest, PressesArriveAtPresentAndRepeatsDoNotCount) {
    Push(SDL_KEYDOWN, SDLK_SPACE);
    Push(SDL_KEYDOWN, SDLK_SPACE, true);
    Push(SDL_KEYDOWN, SDLK_SPACE, true);
    Push(SDL_KEYDOWN, SDLK_KP_ENTER);
    EXPECT_EQ(KeyHit(kKeySpace), 0);   // not polled yet
    Present();
    EXPECT_EQ(KeyHit(kKeySpace), 1);
    EXPECT_EQ(KeyHit(kKeySpace), 0);
    EXPECT_TRUE(KeyDown(kKeySpace));
    EXPECT_TRUE(KeyDown(kKeyEnter));
    Push(SDL_KEYUP, SDLK_SPACE);
    Present();
    EXPECT_FALSE(KeyDown(kKeySpace));
    EXPECT_EQ(KeyHit(kKeyEnter), 1);
}

TEST_F(InputTest, AKeyTappedBetweenFramesIsSeenHeldForOneFrame) {
    Push(SDL_KEYDOWN, SDLK_RETURN);
    Push(SDL_KEYUP, SDLK_RETURN);
    Present();
    EXPECT_TRUE(KeyDown(kKeyEnter));
    Present();
    EXPECT_FALSE(KeyDown(kKeyEnter));
}

TEST_F(InputTest, FocusLossReleasesEveryKey) {
    Push(SDL_KEYDOWN, SDLK_UP);
    Push(SDL_KEYDOWN, SDLK_ESCAPE);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Present();
    EXPECT_FALSE(KeyDown(kKeyUp));
    EXPECT_EQ(KeyHit(kKeyEscape), 0);
}

TEST_F(InputTest, LeftClicksAndCloseRequestsCountUntilAsked) {
    PushButton(SDL_BUTTON_LEFT);
    PushButton(SDL_BUTTON_RIGHT);
    PushButton(SDL_BUTTON_LEFT);
    PushWindow(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Present();
    EXPECT_EQ(MouseHit(1), 2);
    EXPECT_EQ(MouseHit(1), 0);
    EXPECT_TRUE(CloseRequested());    // the window close and the quit that follows are one request
    EXPECT_FALSE(CloseRequested());
}

TEST_F(InputTest, FlushKeysClearsHeldKeysAndCounts) {
    Push(SDL_KEYDOWN, SDLK_RETURN);
    Present();
    FlushKeys();
    EXPECT_FALSE(KeyDown(kKeyEnter));
    EXPECT_EQ(KeyHit(kKeyEnter), 0);
}

// P, Pause and M are the player's: M mutes and unmutes, P and Pause pause and go on, a repeat
// changes nothing, and none of them reaches the rules.
TEST_F(InputTest, ThePlayersKeysNeverReachTheRules) {
    struct Case {
        SDL_Keycode key;
        bool repeat;
        bool paused, muted;   // after it
    } const cases[] = {
        {SDLK_m, false, false, true},  {SDLK_m, true, false, true},  {SDLK_m, false, false, false},
        {SDLK_p, false, true, false},  {SDLK_p, true, true, false},  {SDLK_p, false, false, false},
        {SDLK_PAUSE, false, true, false}, {SDLK_PAUSE, false, false, false},
    };
    for (const Case& c : cases) {
        Push(SDL_KEYDOWN, c.key, c.repeat);
        PlayerInputs();
        EXPECT_EQ(TheSession().paused(), c.paused) << SDL_GetKeyName(c.key) << (c.repeat ? " repeated" : "");
        EXPECT_EQ(TheAudio().muted(), c.muted) << SDL_GetKeyName(c.key) << (c.repeat ? " repeated" : "");
        Push(SDL_KEYUP, c.key);
        PlayerInputs();
        EXPECT_FALSE(KeyDown('P') || KeyDown('M') || KeyHit('P') || KeyHit('M')) << SDL_GetKeyName(c.key);
    }
}

// The display's pause, as the page has it (Present does not wait): the frame drawn after P is kept
// in the frame target, nothing is presented until P again, and Escape in the pause ends it and
// reaches the rules.
TEST_F(InputTest, APauseKeepsTheFrameDrawnAfterTheKey) {
    std::vector<bool> told;
    DisplayHooks hooks;
    hooks.paused = [] { return TheSession().paused(); };
    hooks.wait_while_paused = false;
    hooks.holding = [&](bool held) { told.push_back(held); };
    SetDisplayHooks(hooks);
    const long start = TheSession().presents();
    for (SDL_Keycode resume : {SDLK_p, SDLK_ESCAPE}) {
        told.clear();
        Cls();
        Push(SDL_KEYDOWN, SDLK_p);
        Present();   // the key comes in with this present's events
        EXPECT_TRUE(TheSession().paused());
        EXPECT_FALSE(DisplayPaused()) << "this frame was shown already";
        SetColor(0, 200, 100);
        Cls();
        DrawOval(100, 100, 50, 50);
        Present();
        EXPECT_TRUE(DisplayPaused());
        EXPECT_EQ(told, std::vector<bool>{true});
        Read();   // the frame target, which holds the frame drawn after the key
        EXPECT_EQ(At(125, 125), (Rgb{0, 200, 100}));
        EXPECT_EQ(At(10, 10), (Rgb{0, 0, 0}));
        const long held = TheSession().presents();
        Push(SDL_KEYDOWN, SDLK_SPACE);
        for (int i = 0; i < 3; i++) EXPECT_TRUE(ShowPausedFrame());
        EXPECT_EQ(TheSession().presents(), held);
        Push(SDL_KEYDOWN, resume);
        EXPECT_FALSE(ShowPausedFrame());
        EXPECT_FALSE(DisplayPaused());
        EXPECT_FALSE(TheSession().paused());
        EXPECT_EQ(told, (std::vector<bool>{true, false}));
        Present();
        EXPECT_EQ(TheSession().presents(), held + 1);
        EXPECT_EQ(KeyHit(kKeySpace), 0) << "pressed in the pause";
        EXPECT_EQ(KeyHit(kKeyEscape), resume == SDLK_ESCAPE ? 1 : 0);
        Push(SDL_KEYUP, SDLK_SPACE);
        Push(SDL_KEYUP, resume);
        Present();
    }
    EXPECT_EQ(TheSession().presents(), start + 8);   // four a round, the kept frame's among them
    SetDisplayHooks({});
}
