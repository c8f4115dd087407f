// Level start, positional sound, the screen texts and a game played down to its game-over frame.
#include "frame/program.h"
#include "game_fixture.h"

namespace {

using Screens = GameRules;

// The first three values go into PlaySoundAt(), and the last two are what its channel must end up
// with.
struct Placement {
    int x, y;
    float quieter;
    float pan, volume;
};

TEST_F(Screens, PlaySoundAtPansByXAndSilencesBelowTheScreen) {
    // The pan is x / 400 - 1, limited to -1..1: 200 gives -0.5 and 900 gives 1.25, cut to 1. The
    // volume falls by y / 600 in whole numbers, so 599 still counts as 0 and plays at full volume,
    // while 600 counts as 1 and is silent. The division truncates towards zero, so -599 gives 0
    // too.
    const Placement cases[] = {
        {0, 300, 0, -1, 1},      {800, 300, 0, 1, 1},    {400, 300, 0, 0, 1},
        {200, 599, 0, -0.5f, 1}, {200, 600, 0, -0.5f, 0}, {400, -599, 0, 0, 1},
        {400, -600, 0, 0, 1},    // 2 - quieter, limited to 1
        {400, 300, 0.6f, 0, 0.4f}, {900, 300, 0, 1, 1},   // beyond the edge: fully right
    };
    const SoundRef& snd = state().explode_snd;
    for (const Placement& c : cases) {
        const Channel ch = PlaySoundAt(snd, c.x, c.y, c.quieter);
        // The channel is also kept in the state, where the next call replaces it.
        EXPECT_EQ(ch, state().sfx_channel);
        const RecordedChannel& r = spy().channels.at(ch.id);
        EXPECT_EQ(r.sound, snd.get());
        EXPECT_TRUE(r.playing);
        EXPECT_FLOAT_EQ(r.pan, c.pan) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(r.volume, c.volume) << c.x << "," << c.y;
    }
    // Every call takes a fresh channel; the earlier ones play on.
    EXPECT_EQ(spy().channels.size(), std::size(cases));
}

TEST_F(Screens, StartLevelAddsTwoPerLevelPlusTwoLargeRocksAtTheCorner) {
    for (int level : {1, 5}) {
        // StartLevel() adds to the list and the state is shared by both rounds, so the rocks of
        // level 1 have to go before those of level 5 are counted.
        state().asteroid_list.clear();
        StartLevel(level);
        auto rocks = Items(state().asteroid_list);
        ASSERT_EQ((int)rocks.size(), 2 * level + 2);
        for (Asteroid* a : rocks) {
            EXPECT_EQ(a->frame, 0);
            EXPECT_EQ(a->x, 800.0f);
            EXPECT_EQ(a->y, 600.0f);
        }
    }
}

TEST_F(Screens, AsteroidDrawsItsRandomNumbersInOrder) {
    // Seed 65562 draws rotate 18, spin -2, u 0.49954319, v 0.34189725, k 135, m 90:
    // 22 x 135 = 2970 = 90 mod 360 (sine 1) and 22 x 90 = 1980 = 180 mod 360 (cosine -1).
    SeedRnd(65562);
    // The first pass checks the raw draws. If it fails, the generator has changed; if only the
    // second pass fails, Asteroid::add() uses the draws differently. The order of these calls is
    // the order in which add() must draw.
    EXPECT_EQ(Rand(1, 360), 18);
    EXPECT_EQ(Rand(-2, 2), -2);
    EXPECT_FLOAT_EQ(Rnd(-2, 2), 0.49954319f);
    EXPECT_FLOAT_EQ(Rnd(-2, 2), 0.34189725f);
    EXPECT_EQ(Rand(1, 360), 135);
    EXPECT_EQ(Rand(1, 360), 90);
    SeedRnd(65562);
    Asteroid::add(1, 5, 6);
    const Asteroid* a = Last(state().asteroid_list);
    EXPECT_EQ(a->rotate, 18.0f);
    EXPECT_EQ(a->rotatespd, -2.0f);
    // The sine of 1 is added to the first fraction, 0.49954319 + 1, and the cosine of -1 to the
    // second, 0.34189725 - 1 = -0.65810275. Swapping two draws in add() would change these sums.
    EXPECT_FLOAT_EQ(a->dx, 1.49954319f);
    EXPECT_FLOAT_EQ(a->dy, -0.65810275f);
    EXPECT_EQ(a->x, 5.0f);
    EXPECT_EQ(a->y, 6.0f);
    EXPECT_EQ(a->frame, 1);
    ASSERT_TRUE(state().asteroids_img);
    EXPECT_EQ(state().asteroids_img->frames, 3);
    EXPECT_EQ(state().asteroids_img->handle_x, 32.0f);
    EXPECT_EQ(state().asteroids_img->handle_y, 32.0f);
}

struct RockStep {
    float x, y, rotate, spin;
    float to_x, to_y, to_rotate;
};

// A rock wraps once it is more than 64 pixels outside the screen: beyond 864 or 736 it comes back
// at -64, and below -64 it comes back at 864 or 736. At y = 700 it is out of sight but not wrapped
// yet.
TEST_F(Screens, RockSpinAndWrapBounds) {
    // The angle is set to a fixed value and not reduced by a full turn: 359 + 2 = 361 becomes 0,
    // not 1, and -359 - 2 = -361 becomes 360. Exactly 360 stays as it is.
    const RockStep cases[] = {
        {864.5f, 300, 10, 0, -64, 300, 10},   {-64.5f, 300, 10, 0, 864, 300, 10},
        {400, 736.5f, 10, 0, 400, -64, 10},   {400, 700, 10, 0, 400, 700, 10},
        {400, -64.5f, 10, 0, 400, 736, 10},   {400, 300, 359, 2, 400, 300, 0},
        {400, 300, -359, -2, 400, 300, 360},  {400, 300, 358, 2, 400, 300, 360},
    };
    for (const RockStep& c : cases) {
        state().asteroid_list.clear();
        // The rock has no speed, so a change of position can only come from the wrap.
        Asteroid* a = StillRock(0, c.x, c.y, c.rotate);
        a->rotatespd = c.spin;
        Asteroid::UpdateAll();
        EXPECT_EQ(a->x, c.to_x);
        EXPECT_EQ(a->y, c.to_y);
        EXPECT_EQ(a->rotate, c.to_rotate);
    }
}

// Finds the first draw of exactly this text, or null if there is none. The pointer leads into the
// recorded draws and must not be used after they are cleared.
const DrawCall* TextCall(const std::string& text) {
    for (const DrawCall& c : spy().draws)
        if (c.kind == DrawCall::kText && c.text == text) return &c;
    return nullptr;
}

TEST_F(Screens, TitleTextsStandWhereTheCentringRulePutsThem) {
    DrawGameTitle();
    DrawTitleScreen();   // game_frame 0: the first frame turns "INSERT COIN" black
    struct Expect { const char* text; float x, y; int grey; };
    // A text starts 4 pixels to the left of 400 for each of its characters: "INSERT COIN" has 11,
    // so 400 - 44 = 356, and "PRESS ENTER TO PLAY" has 19, so 400 - 76 = 324.
    const Expect texts[] = {{"Z i N g O r b a l s", 324, 50, 255}, {"INSERT COIN", 356, 300, 0},
                            {"", 400, 260, 255}, {"Highscore: 0", 352, 20, 255},
                            {"PRESS ENTER TO PLAY", 324, 500, 255}};
    for (const Expect& e : texts) {
        const DrawCall* c = TextCall(e.text);
        ASSERT_NE(c, nullptr) << e.text;
        EXPECT_EQ(c->x, e.x) << e.text;
        EXPECT_EQ(c->y, e.y) << e.text;
        EXPECT_EQ(c->r, e.grey) << e.text;
        EXPECT_EQ(c->b, e.grey) << e.text;
    }
    // The lookup returns the first match, so the draws of the first screen have to go before the
    // second is checked.
    spy().draws.clear();
    state().status_text = "G A M E  O V E R";
    state().highscore = 12345;
    state().game_frame = 1;
    DrawTitleScreen();
    EXPECT_EQ(TextCall("G A M E  O V E R")->x, 336);
    EXPECT_EQ(TextCall("Highscore: 12345")->x, 352 - 3 * 4 - 4);   // one glyph per 4 pixels left, halves truncated
    // The colour is white again at the end, so the black of the blinking line does not carry over
    // to later draws.
    EXPECT_EQ(spy().r, 255);
}

TEST_F(Screens, InsertCoinBlinksEveryFiftyFrames) {
    for (int frame = 0; frame < 250; ++frame) {
        spy().draws.clear();
        state().game_frame = frame;
        DrawTitleScreen();
        // Frames 0 to 49 are black, 50 to 99 white, and so on. The text is drawn in both phases,
        // so the lookup finds it even while it cannot be seen.
        const bool visible = (frame / 50) % 2 == 1;
        ASSERT_EQ(TextCall("INSERT COIN")->r, visible ? 255 : 0) << "frame " << frame;
    }
}

TEST_F(Screens, StatusLineAndSpareShips) {
    struct Case { int lives; std::vector<float> icons; };
    // The ship in play has no icon, so there is one icon fewer than lives. They start at x = 132
    // and stand 32 pixels apart: 5 lives give 4 icons, the last at 132 + 3 x 32 = 228.
    const Case cases[] = {{3, {132, 164}}, {1, {}}, {5, {132, 164, 196, 228}}};
    for (const Case& c : cases) {
        spy().draws.clear();
        state().score = 1230;
        state().level = 7;
        state().lives = c.lives;
        DrawStatus();
        EXPECT_EQ(TextCall("SCORE: 1230")->x, 100);
        EXPECT_EQ(TextCall("SCORE: 1230")->y, 20);
        EXPECT_EQ(TextCall("LEVEL: 7")->x, 600);
        EXPECT_EQ(TextCall("LEVEL: 7")->y, 20);
        std::vector<float> xs;
        for (const DrawCall& d : spy().draws) {
            if (d.kind != DrawCall::kImage) continue;
            EXPECT_EQ(d.image, state().lives_img.get());
            EXPECT_EQ(d.frame, 0);
            EXPECT_EQ(d.y, 40);
            EXPECT_EQ(d.rotation, 90);
            xs.push_back(d.x);
        }
        EXPECT_EQ(xs, c.icons) << "lives " << c.lives;
        // The icons are drawn turned by 90 degrees, and the rotation has to be back at 0 for
        // whatever is drawn next.
        EXPECT_EQ(spy().rotation, 0);
    }
}

// The play screen through the game loop: three crashes on a rock parked at the centre, each when
// the new ship's shield runs out, then the game-over screen.
TEST_F(Screens, LivesRunDownToTheGameOverScreen) {
    ProgramState& s = state();
    spy().HoldKey(kKeyEnter, true);
    ASSERT_TRUE(GameFrame());   // title screen: Enter starts a game
    ASSERT_EQ(s.lives, 3);
    ASSERT_EQ(s.status_text, "G A M E  O V E R");
    // The rocks of the new level would drift about and could hit the ship at other times. The
    // single still rock also keeps the field from being empty.
    s.asteroid_list.clear();
    StillRock(0, 400, 300);
    std::vector<int> lost_at;
    int frame = 0;
    // The run ends far below the 2451 calls that a saucer needs on level 1, so the rock is the
    // only hazard.
    while (s.lives > 0 && frame < 1000) {
        const int before = s.lives;
        ASSERT_TRUE(GameFrame());
        ++frame;
        if (s.lives != before) lost_at.push_back(frame);
    }
    // A shield of 4.0 reaches zero in the ship's 81st update, and the crash comes in that same
    // update. The new ship is not updated until the next frame, so each life lasts a full 81
    // frames.
    EXPECT_EQ(lost_at, (std::vector<int>{81, 162, 243}));
    EXPECT_EQ(s.player_list.count(), 1);   // the third crash still adds a ship
    ASSERT_TRUE(GameFrame());
    ASSERT_NE(TextCall("G A M E  O V E R"), nullptr);
    // With no lives left the title screen replaces the play screen: no status line, and the ship
    // still in the list is not drawn.
    EXPECT_EQ(TextCall("SCORE: 0"), nullptr);
    EXPECT_EQ(DrawsOf(s.player_img), 0);
}

}  // namespace
