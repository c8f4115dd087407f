// Start-up: the question, the window, the initial state and the intro's effect objects.
#include <algorithm>
#include <cctype>

#include "frame/program.h"
#include "intro_fixture.h"

namespace {

// Adds nothing to FreshState; the name groups the tests. A fixture is set up once per test, so a
// test that starts the program twice has to reset in between.
class StartUpTest : public FreshState {};

TEST_F(StartUpTest, CancelEndsWithStatusZeroAndOpensNoWindow) {
    spy().answer = Answer::Cancel;
    // Begins at -1 so that the 0 expected below can only have been written by StartUp.
    int status = -1;
    EXPECT_FALSE(StartUp(&status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(spy().display_open);
    EXPECT_EQ(spy().asked_text, "Would You Like To Run In Fullscreen Mode?");
    EXPECT_EQ(spy().asked_caption, "Quarnelith Intro");
    EXPECT_FALSE(s().rasters_list);
    EXPECT_FALSE(s().shimmel_list);

    // The same cancel through RunProgram, from a clean state. The answer is set after ResetSpy so
    // that the reset cannot overwrite it.
    ResetState();
    ResetSpy();
    spy().answer = Answer::Cancel;
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(spy().presents, 0);
}

TEST_F(StartUpTest, DisplayFailureIsANonZeroStatus) {
    spy().display_fails = true;
    // Begins at 0, the success value, so the check fails unless StartUp writes a status of its
    // own.
    int status = 0;
    EXPECT_FALSE(StartUp(&status));
    EXPECT_NE(status, 0);
    ResetState();
    ResetSpy();
    spy().display_fails = true;
    EXPECT_NE(RunProgram(), 0);
    EXPECT_EQ(spy().presents, 0);
}

TEST_F(StartUpTest, YesAndNoOpenTheDisplayAndSetUpTheIntro) {
    for (Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        // Each round starts afresh, so the Yes round cannot pass on what the No round left behind.
        ResetState();
        ResetSpy();
        spy().answer = answer;
        ASSERT_TRUE(StartUp());
        EXPECT_TRUE(spy().display_open);
        EXPECT_EQ(spy().fullscreen, answer == Answer::Yes);
        EXPECT_EQ(spy().title, "Quarnelith Intro");
        EXPECT_TRUE(spy().pointer_hidden);
        EXPECT_TRUE(spy().music_driver);
        ASSERT_TRUE(s().intro_music);
        EXPECT_FALSE(spy().music_paused[s().intro_music.id]);

        EXPECT_EQ(s().lives, 0);
        EXPECT_EQ(s().level, 1);
        EXPECT_EQ(s().score, 0);
        EXPECT_EQ(s().highscore, 0);
        EXPECT_EQ(s().intro_frame, 0);
        EXPECT_EQ(s().intro_running, 1);
        EXPECT_EQ(s().status_text, "");
        EXPECT_TRUE(s().asteroid_list.empty());
        EXPECT_TRUE(s().player_list.empty());

        // ASSERT rather than EXPECT, because the list is dereferenced next.
        ASSERT_TRUE(s().rasters_list);
        std::vector<float> rows;
        s().rasters_list->walk([&](rasters& bar) { rows.push_back(bar.y); });
        // The vector compare fixes the number of bars and their walk order as well as their
        // heights.
        EXPECT_EQ(rows, (std::vector<float>{100.0f, 500.0f}));
        ASSERT_TRUE(s().shimmel_list);
        EXPECT_EQ(s().shimmel_list->count(), 101);
        EXPECT_FALSE(s().scroll_list);

        EXPECT_EQ(s().cube_points, 125);
        EXPECT_EQ(s().cube_dist, 30.0f);
        EXPECT_EQ(s().cube_cx, 400.0f);
        EXPECT_EQ(s().cube_cy, 300.0f);
    }
}

TEST_F(StartUpTest, ScrollTextIsTheLowerCasedEightLines) {
    spy().answer = Answer::No;
    ASSERT_TRUE(StartUp());
    const std::string& t = s().scroll_text;
    EXPECT_EQ(t.size(), 413u);
    // The cast matters: isupper is undefined for a negative char.
    EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](char c) { return std::isupper((unsigned char)c); }));
    EXPECT_EQ(t.substr(0, 41), "          quarnelith presents     #      ");
    EXPECT_EQ(t.substr(41, 41), "              zingorbals          #      ");
    EXPECT_EQ(std::count(t.begin(), t.end(), '#'), 4);
    // Runs to the end of the text: 58 characters and 29 dots make 87, and 326 + 87 is the 413
    // checked above.
    EXPECT_EQ(t.substr(326), "           music by poldix        #             play ball!" + std::string(29, '.'));
    EXPECT_NE(t.find("party hard without us! see you next time......    "), std::string::npos);
}

TEST_F(StartUpTest, CubeModelIsTheFiveByFiveLattice) {
    spy().answer = Answer::No;
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(s().cube_src.size(), 125u);
    for (int k = 0; k < 125; ++k) {
        // The first coordinate changes fastest, the third slowest, each from -2 to 2: k = 38 gives
        // {1, 0, -1}.
        std::array<int32_t, 3> want{k % 5 - 2, (k / 5) % 5 - 2, k / 25 - 2};
        EXPECT_EQ(s().cube_src[k], want) << k;
        // The order starts as the identity, point k in place k.
        EXPECT_EQ(s().cube_order[k], k);
    }
}

}  // namespace
