// SDL events as the program sees them through the polled input.
#include <SDL.h>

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
