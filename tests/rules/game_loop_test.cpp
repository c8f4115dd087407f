// The hand-over and the game loop: title screen, game start, high score, the ways out.
#include "frame/program.h"
#include "intro_fixture.h"

namespace {

class GameLoopTest : public FreshState {
protected:
    // ASSERT_TRUE needs a void function and returns only from this helper, so a failed StartUp
    // skips HandOver.
    void StartAndHandOver() {
        spy().answer = Answer::No;
        ASSERT_TRUE(StartUp());
        HandOver();
    }
};

TEST_F(GameLoopTest, HandOverSwapsTheDriversAndStartsLevelOne) {
    StartAndHandOver();
    EXPECT_TRUE(spy().sound_driver);
    EXPECT_FALSE(spy().music_driver);
    ASSERT_TRUE(s().intro_music);
    EXPECT_TRUE(spy().music_paused[s().intro_music.id]);
    // These four are asserted rather than expected because the loop checks below dereference them.
    ASSERT_TRUE(s().ufo_snd);
    ASSERT_TRUE(s().playerfire_snd);
    ASSERT_TRUE(s().explode_snd);
    ASSERT_TRUE(s().playerdead_snd);
    EXPECT_TRUE(s().ufo_snd->loop);
    EXPECT_FALSE(s().playerfire_snd->loop);
    EXPECT_FALSE(s().explode_snd->loop);
    EXPECT_FALSE(s().playerdead_snd->loop);
    EXPECT_EQ(s().asteroid_list.count(), 4);
}

TEST_F(GameLoopTest, FirstFrameIsATitleScreenAndEnterStartsAGame) {
    StartAndHandOver();
    // Leftovers of an earlier game, one of them a saucer with its looping sound.
    s().bullet_list.add(std::make_unique<Bullet>());
    s().particles_list.add(std::make_unique<Particles>());
    s().ufobullet_list.add(std::make_unique<UfoBullet>());
    // The pointer is kept for its channel number, which is read after the title frame; this relies
    // on that frame stopping the saucer's sound while leaving the instance in place.
    Ufo* ufo = s().ufo_list.add(std::make_unique<Ufo>());
    ufo->chan = AllocChannel();
    s().player_list.add(std::make_unique<Player>());

    ASSERT_TRUE(GameFrame());
    EXPECT_EQ(s().game_frame, 1);
    EXPECT_EQ(s().lives, 0);
    bool stopped = false;
    for (const SoundCall& c : spy().sounds) stopped |= c.kind == SoundCall::kStop && c.channel == ufo->chan.id;
    EXPECT_TRUE(stopped);

    // Enter is held and a Space press is waiting as the game starts. The flush must clear both:
    // Enter reads as up afterwards, and no bullet appears in the list.
    spy().HoldKey(kKeyEnter, true);
    spy().PressKey(kKeySpace);
    // The old score has to reach the high score before the new game zeroes it. In one frame 1234
    // becomes the high score, the score drops to 0 and the level goes from 5 back to 1.
    s().score = 1234;
    s().level = 5;
    ASSERT_TRUE(GameFrame());
    EXPECT_EQ(s().highscore, 1234);
    EXPECT_EQ(spy().flushes, 1);
    EXPECT_FALSE(spy().key_down[kKeyEnter]);
    EXPECT_EQ(s().score, 0);
    EXPECT_EQ(s().level, 1);
    EXPECT_EQ(s().lives, 3);
    EXPECT_EQ(s().status_text, "G A M E  O V E R");
    EXPECT_TRUE(s().bullet_list.empty());
    EXPECT_TRUE(s().particles_list.empty());
    EXPECT_TRUE(s().ufobullet_list.empty());
    EXPECT_TRUE(s().ufo_list.empty());
    EXPECT_EQ(s().asteroid_list.count(), 4);
    // Exactly one ship means the leftover was dropped, not joined by the new one.
    ASSERT_EQ(s().player_list.count(), 1);
    s().player_list.walk([](Player& p) {
        EXPECT_EQ(p.x, 400);
        EXPECT_EQ(p.y, 300);
    });
}

// No game is running here, so the comparison is made on title frames too. 70 replaces 50, then 10
// leaves 70 alone.
TEST_F(GameLoopTest, HighScoreTakesTheScoreAtTheStartOfTheNextFrame) {
    StartAndHandOver();
    s().score = 70;
    s().highscore = 50;
    ASSERT_TRUE(GameFrame());
    EXPECT_EQ(s().highscore, 70);
    s().score = 10;
    ASSERT_TRUE(GameFrame());
    EXPECT_EQ(s().highscore, 70);
}

TEST_F(GameLoopTest, EscapeOrCloseEndsTheGameLoop) {
    for (bool playing : {false, true}) {
        for (bool escape : {true, false}) {
            SCOPED_TRACE(testing::Message() << (playing ? "play" : "title") << (escape ? " escape" : " close"));
            ResetState();
            ResetSpy();
            StartAndHandOver();
            s().lives = playing ? 3 : 0;
            if (escape) spy().PressKey(kKeyEscape); else spy().close_request = true;
            EXPECT_FALSE(GameFrame());
            // The frame that ends the loop is still counted.
            EXPECT_EQ(s().game_frame, 1);
        }
    }
}

// The whole program, scripted frame by frame through the presents.
class RunProgramTest : public FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        spy().answer = Answer::No;
    }
};

TEST_F(RunProgramTest, EscapeLeavesTheIntroNotTheProgram) {
    spy().on_present = [](int n) {
        // Presents are numbered across intro and game. Present 1 is the only intro frame, 2 and 3
        // are game frames, and a key pressed during a present is seen in that same frame, hence
        // the count of 2.
        if (n == 1 || n == 3) spy().PressKey(kKeyEscape);
    };
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(s().intro_frame, 1);
    EXPECT_EQ(s().game_frame, 2);
}

// Escape ends the intro without using up the close request, which is still pending when the first
// game frame looks.
TEST_F(RunProgramTest, CloseRequestLeftByEscapeEndsTheFirstGameFrame) {
    spy().on_present = [](int n) {
        if (n == 1) {
            spy().PressKey(kKeyEscape);
            spy().close_request = true;
        }
    };
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(s().intro_frame, 1);
    EXPECT_EQ(s().game_frame, 1);
}

TEST_F(RunProgramTest, CloseDuringTheIntroGoesToTheGameAndAgainEndsIt) {
    spy().on_present = [](int n) {
        // Here the intro does consume its close request, or the game would stop at frame 1.
        // Presents 6, 7 and 8 are game frames 1 to 3, and the second request ends the third.
        if (n == 5 || n == 8) spy().close_request = true;
    };
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(s().intro_frame, 5);
    EXPECT_EQ(s().game_frame, 3);
}

TEST_F(RunProgramTest, IntroEndsWhenTheTextIsUsedUp) {
    // The intro runs for thousands of frames, so draws are not kept.
    spy().record_draws = false;
    spy().on_present = [](int) {
        if (state().game_frame > 0) spy().PressKey(kKeyEscape);
    };
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(s().intro_running, 0);
    EXPECT_EQ(s().scroll_pos, 1);
    EXPECT_EQ(s().game_frame, 1);
    // 413 characters, one every 13 frames, plus the four holds.
    EXPECT_GT(s().intro_frame, 413 * 13);
    // The text alone takes 5369 frames and the limit is 6969, so the four holds together must add
    // fewer than 1600.
    EXPECT_LT(s().intro_frame, 413 * 13 + 4 * 400);
}

}  // namespace
