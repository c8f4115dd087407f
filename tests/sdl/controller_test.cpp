// Game controllers, through SDL's virtual joysticks: each control gives its key, a key held by a
// controller and the keyboard (or two controllers) is one key, hot-plugging works, and a game is
// started and played with a controller alone.
#include <SDL.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "game/player.h"
#include "platform/gl/gl_display.h"
#include "platform/core/session/session.h"
#include "platform/sdl/audio_device.h"
#include "tests/gl/gl_fixture.h"

namespace {

// A virtual joystick SDL maps as a game controller: its buttons and axes are the controller's, in
// SDL's order.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "ZiNgOrbals test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
        // A trigger at rest is the axis' low end; the joystick's own rest is mid-range.
        if (joystick_) Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() {
        if (!joystick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    bool Ready() const { return joystick_ && SDL_IsGameController(index_); }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down); }
    // Triggers: -32768 at rest to 32767 fully pulled.
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class ControllerTest : public GlTest {
protected:
    // Other test programs may share the display, and their windows take the focus: here neither
    // a lost focus (which lets go of every key) nor the controllers' silence without it counts.
    void SetUp() override {
        GlTest::SetUp();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Present();
        FlushKeys();
    }
    void TearDown() override {
        Present();   // the detached pads' removals
        FlushKeys();
        SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
        GlTest::TearDown();
    }
    static std::vector<int> Down() {
        std::vector<int> keys;
        for (int k : {13, 27, 32, 37, 38, 39, 40})   // Enter, Escape, Space, Left, Up, Right, Down
            if (KeyDown(k)) keys.push_back(k);
        return keys;
    }
};

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

TEST_F(ControllerTest, EachControlGivesItsKey) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Present();   // the pad is added
    struct Case {
        const char* name;
        int button;   // or -1
        SDL_GameControllerAxis axis;
        Sint16 value, rest;
        std::vector<int> keys;
    };
    const auto none = SDL_CONTROLLER_AXIS_INVALID;
    const Case cases[] = {
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, none, 0, 0, {kKeyLeft}},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, none, 0, 0, {kKeyRight}},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, none, 0, 0, {kKeyUp}},
        {"south button", SDL_CONTROLLER_BUTTON_A, none, 0, 0, {kKeySpace}},
        {"start", SDL_CONTROLLER_BUTTON_START, none, 0, 0, {kKeyEnter}},
        {"back", SDL_CONTROLLER_BUTTON_BACK, none, 0, 0, {kKeyEscape}},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, none, 0, 0, {}},
        {"east button", SDL_CONTROLLER_BUTTON_B, none, 0, 0, {}},
        {"left stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, {kKeyLeft}},
        {"left stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, 0, {kKeyRight}},
        {"left stick a third right", -1, SDL_CONTROLLER_AXIS_LEFTX, 11000, 0, {}},
        {"left stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, {}},
        {"right trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -32768, {kKeyUp}},
        {"left trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -32768, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button >= 0)
            pad.Button(SDL_GameControllerButton(c.button), true);
        else
            pad.Axis(c.axis, c.value);
        Present();
        EXPECT_EQ(Down(), c.keys);
        for (int k : c.keys) EXPECT_EQ(KeyHit(k), 1);
        if (c.button >= 0)
            pad.Button(SDL_GameControllerButton(c.button), false);
        else
            pad.Axis(c.axis, c.rest);
        Present();
        EXPECT_EQ(Down(), std::vector<int>{});
    }
}

// A stick resting near the press point does not chatter: pressed past half way, released under
// three eighths.
TEST_F(ControllerTest, TheStickHasHysteresis) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Present();
    const struct { Sint16 x; bool right; } steps[] = {
        {16000, false}, {16500, true}, {14000, true}, {16500, true}, {12000, false}, {14000, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, s.x);
        Present();
        EXPECT_EQ(KeyDown(kKeyRight), s.right);
    }
    EXPECT_EQ(KeyHit(kKeyRight), 1);
}

TEST_F(ControllerTest, KeyboardAndControllersHoldingOneKeyAreOneKey) {
    VirtualPad one;
    ASSERT_TRUE(one.Ready()) << SDL_GetError();
    Present();
    one.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Present();
    {
        VirtualPad two;   // plugged in while the game runs
        ASSERT_TRUE(two.Ready()) << SDL_GetError();
        two.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
        Present();
        PushKey(SDL_KEYDOWN, SDLK_LEFT);
        Present();
        EXPECT_EQ(KeyHit(kKeyLeft), 1);   // three holders, one press
        one.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
        Present();
        EXPECT_TRUE(KeyDown(kKeyLeft));
        PushKey(SDL_KEYUP, SDLK_LEFT);
        Present();
        EXPECT_TRUE(KeyDown(kKeyLeft));   // the second pad still holds it
    }   // ...until it is unplugged
    Present();
    EXPECT_FALSE(KeyDown(kKeyLeft));

    // One pad's stick and d-pad on the same key: up with the last of them.
    one.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    one.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Present();
    one.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Present();
    EXPECT_TRUE(KeyDown(kKeyRight));
    one.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Present();
    EXPECT_FALSE(KeyDown(kKeyRight));
    EXPECT_EQ(KeyHit(kKeyRight), 1);
}

// The whole way with a controller: Back ends the intro, Start begins a game, and the ship turns
// with the d-pad, thrusts with the right trigger and fires with the south button.
// What a recording sees: a controller and the keyboard sharing a key are one key; the press and
// release that change nothing for the rules are not written, and a playback (which keeps the
// player's input from the rules) leaves the controller holding nothing.
TEST_F(ControllerTest, ARecordingSeesTheRulesView) {
    struct Memory : RecordingOutput {
        std::string* text = nullptr;
        bool Write(const std::string& lines, std::string&) override {
            *text += lines;
            return true;
        }
        std::string Name() const override { return "memory"; }
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Present();
    std::string text, error;
    MakeSession({});
    auto memory = std::make_unique<Memory>();
    memory->text = &text;
    ASSERT_TRUE(TheSession().Record(std::move(memory), error)) << error;
    PushKey(SDL_KEYDOWN, SDLK_LEFT);              // the keyboard: the rules' press
    Present();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);    // the controller joins: nothing new
    Present();
    PushKey(SDL_KEYUP, SDLK_LEFT);                // the keyboard lets go: still held
    Present();
    EXPECT_TRUE(KeyDown(kKeyLeft));
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);   // the controller lets go: the rules' release
    Present();
    EXPECT_FALSE(KeyDown(kKeyLeft));
    TheSession().Close();
    std::vector<std::string> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::isdigit((unsigned char)line[0])) events.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(events, (std::vector<std::string>{"down Left", "up Left"})) << text;
    EXPECT_EQ(KeyHit(kKeyLeft), 1);

    SessionSetup playback;
    playback.script = KeyScript{};
    MakeSession(playback);   // refused: the controller's press never reaches the state
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Present();
    EXPECT_FALSE(KeyDown(kKeyUp));
    MakeSession({});
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Present();
    EXPECT_FALSE(KeyDown(kKeyUp));
    EXPECT_EQ(KeyHit(kKeyUp), 0);
}

TEST_F(ControllerTest, AGameIsStartedAndPlayedWithAController) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    ResetState();
    ASSERT_TRUE(StartUpAnswered(Answer::No));
    PauseMusic(state().intro_music);
    SetFramePacing(false);
    SeedRnd(2);
    ProgramState& s = state();
    ASSERT_TRUE(IntroFrame());
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_FALSE(IntroFrame());
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    // The shot's sound goes nowhere: the audio tests may be listening to the sound server now.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HandOver();
    unsetenv("SDL_AUDIODRIVER");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(GameFrame());
    ASSERT_EQ(s.lives, 0);   // the title screen

    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(GameFrame());   // Start seen at this frame's end
    ASSERT_TRUE(GameFrame());   // the title screen starts the game
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_EQ(s.lives, 3);
    ASSERT_EQ(s.player_list.count(), 1);
    Player* ship = nullptr;
    s.player_list.walk([&](Player& p) { ship = &p; });
    ASSERT_EQ(ship->rotation, 0.0f);

    // A control changed before a frame is read at that frame's end: held over the next updates.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(GameFrame());
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    // Three updates turning right: the turn speed goes 0.5, 0.82, 1.14 (plus 0.5 each, less the
    // 0.18 of drag), and the heading 0.5 + 0.82 + 1.14.
    EXPECT_NEAR(ship->rotation, 2.46f, 0.001f);

    ASSERT_EQ(ship->xspeed, 0.0f);
    ASSERT_EQ(ship->yspeed, 0.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(GameFrame());
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    ASSERT_TRUE(GameFrame());
    // Two updates thrusting, 0.16 each, nearly the same way (the ship still turns a little).
    const float speed = std::sqrt(ship->xspeed * ship->xspeed + ship->yspeed * ship->yspeed);
    EXPECT_NEAR(speed, 0.32f, 0.001f);

    while (ship->shield > 0) ASSERT_TRUE(GameFrame());   // no shots while the shield is up
    ASSERT_EQ(s.player_list.count(), 1);
    ASSERT_EQ(s.bullet_list.count(), 0);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_TRUE(GameFrame());
    ASSERT_TRUE(GameFrame());
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(s.bullet_list.count(), 1);
    ShutdownAudio();   // the device's thread must not outlive the mixer at exit
}

}  // namespace
