// Whole game-loop frames with scripted keys: the same seed gives the same game; an hour of random
// play, an aiming bot and games started at high levels neither leak nor grow, and reach their levels.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "frame/program.h"
#include "game/rock_grid.h"
#include "game_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZING_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZING_UNDER_ASAN 1
#endif
#endif

namespace {

struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ULL;
    }
};

uint64_t HashGame() {
    ProgramState& s = state();
    Hasher h;
    h.Add(s.score); h.Add(s.level); h.Add(s.lives); h.Add(s.highscore); h.Add(s.ufo_timer);
    s.asteroid_list.walk([&](Asteroid& a) {
        h.Add(a.rotate); h.Add(a.rotatespd); h.Add(a.x); h.Add(a.y); h.Add(a.frame); h.Add(a.dx); h.Add(a.dy);
    });
    s.player_list.walk([&](Player& p) {
        h.Add(p.shield); h.Add(p.rotation); h.Add(p.x); h.Add(p.y);
        h.Add(p.xspeed); h.Add(p.yspeed); h.Add(p.TurnSpeed);
    });
    s.bullet_list.walk([&](Bullet& b) {
        h.Add(b.rotate); h.Add(b.life); h.Add(b.x); h.Add(b.y); h.Add(b.xspeed); h.Add(b.yspeed);
    });
    s.ufobullet_list.walk([&](UfoBullet& b) { h.Add(b.rotate); h.Add(b.life); h.Add(b.x); h.Add(b.y); });
    s.particles_list.walk([&](Particles& p) {
        h.Add(p.rotate); h.Add(p.life); h.Add(p.dx); h.Add(p.dy); h.Add(p.x); h.Add(p.y);
    });
    s.ufo_list.walk([&](Ufo& u) { h.Add(u.life); h.Add(u.dir); h.Add(u.diry); h.Add(u.x); h.Add(u.y); });
    return h.h;
}

// Random held arrows and Space presses; Enter whenever no game runs. Never Escape.
struct Player1 {
    std::mt19937 keys;
    explicit Player1(uint32_t seed) : keys(seed) {}
    void Script() {
        Spy& r = spy();
        const uint32_t k = keys();
        r.HoldKey(kKeyUp, (k & 3) == 0);
        r.HoldKey(kKeyLeft, (k >> 2 & 7) == 0);
        r.HoldKey(kKeyRight, (k >> 5 & 7) == 1);
        if ((k >> 8 & 7) == 0) r.PressKey(kKeySpace);
        r.HoldKey(kKeyEnter, state().lives == 0);
    }
};

// A fresh program just past the intro, as the game loop finds it.
void FreshGame(uint32_t seed) {
    ResetState();
    ResetSpy();
    ClearStore();
    RegisterEmbeddedFiles();
    SeedRnd(seed);
    state().lives_img = LoadImage("data\\gfx\\player.png");
    HandOver();
}

std::vector<uint64_t> TwoMinutes(uint32_t seed) {
    FreshGame(seed);
    Player1 player(seed);
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < 7200; ++frame) {
        player.Script();
        EXPECT_TRUE(GameFrame());
        hashes.push_back(HashGame());
    }
    return hashes;
}

TEST(GameRun, SameSeedSameTwoMinuteGame) {
    const std::vector<uint64_t> first = TwoMinutes(4242);
    const int score = state().highscore, level = state().level;
    const std::vector<uint64_t> second = TwoMinutes(4242);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    EXPECT_GT(score, 0);   // the script does play: it shoots something
    EXPECT_EQ(state().level, level);
    EXPECT_NE(TwoMinutes(4243), first);
}

// Aims at the nearest rock or saucer: turns toward it, fires while it points within 8 degrees,
// thrusts now and then so that it does not sit still. Enter whenever no game runs. Never Escape.
class AimingBot {
public:
    explicit AimingBot(uint32_t seed) : keys_(seed) {}
    void Script() {
        Spy& r = spy();
        ProgramState& s = state();
        r.HoldKey(kKeyEnter, s.lives == 0);
        r.HoldKey(kKeyLeft, false);
        r.HoldKey(kKeyRight, false);
        r.HoldKey(kKeyUp, false);
        const Player* ship = nullptr;
        s.player_list.walk([&](Player& p) { ship = ship ? ship : &p; });
        if (!ship) return;
        float tx = 0, ty = 0, best = 1e30f;
        auto consider = [&](float x, float y) {
            const float d = (x - ship->x) * (x - ship->x) + (y - ship->y) * (y - ship->y);
            if (d < best) best = d, tx = x, ty = y;
        };
        s.asteroid_list.walk([&](Asteroid& a) { consider(a.x, a.y); });
        s.ufo_list.walk([&](Ufo& u) { consider(u.x, u.y); });
        if (best == 1e30f) return;
        // Right turns add to the rotation; the turn speed carries on for a while after a key.
        const double off = std::remainder(ATan2(ty - ship->y, tx - ship->x) - ship->rotation, 360.0);
        const double coast = ship->TurnSpeed * std::fabs(ship->TurnSpeed) / 0.36;
        r.HoldKey(kKeyRight, off - coast > 3);
        r.HoldKey(kKeyLeft, off - coast < -3);
        if (std::fabs(off) < 8) r.PressKey(kKeySpace);
        r.HoldKey(kKeyUp, keys_() % 24 == 0);
    }

private:
    std::mt19937 keys_;
};

struct Reached {
    int games = 0;       // games started
    int played = 0;      // frames in which a game ran
    int max_level = 0;   // the highest level played
    int saucers = 0;     // saucers the timer sent during play
    int most = 0;        // the most instances alive at once
};

// Plays `frames` game-loop frames with `bot` at the keys; every game it starts begins at
// `start_level` (the first level's rocks make way for that level's, as a cleared level would).
// Every frame the lists must be released and bounded.
template <class Bot>
void Play(Bot& bot, int frames, int start_level, Reached& out) {
    ProgramState& s = state();
    for (int frame = 0; frame < frames; ++frame) {
        bot.Script();
        const bool title = s.lives == 0;
        ASSERT_TRUE(GameFrame());
        if (title && s.lives != 0) {
            ++out.games;
            if (start_level != 1) {
                s.level = start_level;
                s.asteroid_list.clear();
                StartLevel(s.level);
                ReleaseRemovedInstances();   // as the frame's end would
            }
        }
        if (s.lives != 0) {
            ++out.played;
            out.max_level = std::max(out.max_level, s.level);
            if (s.ufo_timer == 0) ++out.saucers;
        }
        if (frame % 1000 == 0) spy().channels.clear();
        const int live = s.asteroid_list.count() + s.player_list.count() + s.bullet_list.count() +
                         s.particles_list.count() + s.ufo_list.count() + s.ufobullet_list.count();
        out.most = std::max(out.most, live);
        ASSERT_EQ(s.asteroid_list.removed_pending() + s.player_list.removed_pending() +
                      s.bullet_list.removed_pending() + s.particles_list.removed_pending() +
                      s.ufo_list.removed_pending() + s.ufobullet_list.removed_pending(),
                  0u);
        ASSERT_LE(s.player_list.count(), 4);   // a double crash leaves two ships
        ASSERT_LT(live, 20000) << "frame " << frame;
    }
}

// One hour at 60 frames a second; a third of it in the sanitizer build, which runs about three
// times slower. ZING_SOAK_FRAMES overrides both.
int SoakFrames() {
    if (const char* env = std::getenv("ZING_SOAK_FRAMES")) return std::atoi(env);
#if defined(ZING_UNDER_ASAN)
    return 72000;
#else
    return 216000;
#endif
}

// Runs in the sanitizer build as well: ASan reports invalid accesses and leaks at exit.
TEST(GameRun, HourOfRandomPlayStaysBounded) {
    const int frames = SoakFrames();
    FreshGame(777);
    spy().record_draws = false;
    spy().record_sounds = false;
    Player1 player(777);
    Reached r;
    Play(player, frames, 1, r);
    EXPECT_TRUE(spy().draws.empty());
    EXPECT_TRUE(spy().sounds.empty());
    EXPECT_LE(spy().channels.size(), 1000u);
    std::printf("random play, %d frames: %d games, level %d reached, %d saucers, at most %d instances\n",
                frames, r.games, r.max_level, r.saucers, r.most);
    // Random play loses a game in about 1,500 frames and now and then clears the first level.
    EXPECT_GE(r.games, frames / 3000);
    EXPECT_GE(r.max_level, 2);
    EXPECT_GE(r.saucers, frames / 2451 / 2);
}

TEST(GameRun, AimingBotClearsLevels) {
    FreshGame(31);
    spy().record_draws = false;
    spy().record_sounds = false;
    AimingBot bot(31);
    Reached r;
    Play(bot, SoakFrames() / 4, 1, r);
    std::printf("aiming bot from level 1: %d games, level %d reached, %d saucers, at most %d instances\n",
                r.games, r.max_level, r.saucers, r.most);
    EXPECT_GE(r.games, 1);
    EXPECT_GE(r.max_level, 3);
}

// Games that start where random play never gets: many large rocks at once, and above level 48 the
// saucer timer's floor. The timer counts play frames only and a saucer comes every limit + 1 of
// them (2500 - 50 x level, and 100 from level 49 on); a cleared level only shortens the wait.
TEST(GameRun, GamesFromHighLevels) {
    struct Case { int level, period; };
    const Case cases[] = {{10, 2001}, {30, 1001}, {49, 101}, {60, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        FreshGame(1000 + c.level);
        spy().record_draws = false;
        spy().record_sounds = false;
        AimingBot bot(1000 + c.level);
        Reached r;
        Play(bot, SoakFrames() / 10, c.level, r);
        std::printf("aiming bot from level %d: %d games, %d frames of play, level %d reached, %d saucers, "
                    "at most %d instances\n", c.level, r.games, r.played, r.max_level, r.saucers, r.most);
        EXPECT_GE(r.games, 2);
        EXPECT_GE(r.max_level, c.level);
        EXPECT_GE(r.saucers, r.played / c.period);
        EXPECT_GE(r.saucers, 1);
    }
}

// The rock grid is an index, not a rule: with it and without it (every rock walked for every
// bullet, saucer and ship) the same games come out, frame for frame: an aiming bot's games at a
// crowded level, and a crowd of bullets, saucer bullets and saucers over four levels' rocks.
TEST(GameRun, TheRockGridChangesNoGame) {
    auto bot_games = [](bool grid) {
        UseRockGrid(grid);
        FreshGame(4711);
        spy().record_draws = false;
        AimingBot bot(4711);
        ProgramState& s = state();
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 12000; ++frame) {
            bot.Script();
            const bool title = s.lives == 0;
            EXPECT_TRUE(GameFrame());
            if (title && s.lives != 0) {
                s.level = 16;
                s.asteroid_list.clear();
                StartLevel(s.level);
                ReleaseRemovedInstances();
            }
            hashes.push_back(HashGame());
        }
        return hashes;
    };
    auto crowd = [](bool grid) {
        UseRockGrid(grid);
        FreshGame(99);
        spy().record_draws = false;
        ProgramState& s = state();
        s.level = 20;
        for (int i = 0; i < 4; ++i) StartLevel(s.level);
        int k = 0;
        s.asteroid_list.walk([&](Asteroid& a) {
            a.x = Rnd(-40, 840);
            a.y = Rnd(-40, 840);
            a.frame = k++ % 3;
        });
        for (int i = 0; i < 800; ++i) Bullet::add(Rnd(0, 800), Rnd(0, 600), (float)Rand(0, 359), 0, 0);
        for (int i = 0; i < 200; ++i) UfoBullet::add(Rnd(0, 800), Rnd(0, 600), (float)Rand(0, 359));
        for (int i = 0; i < 3; ++i) Ufo::add();
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 600; ++frame) {
            EXPECT_TRUE(GameFrame());
            hashes.push_back(HashGame());
        }
        return hashes;
    };
    for (auto run : {+bot_games, +crowd}) {
        const std::vector<uint64_t> with = run(true), without = run(false);
        UseRockGrid(true);
        ASSERT_EQ(with.size(), without.size());
        for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "frame " << i;
        EXPECT_NE(with.front(), with.back());
    }
}

}  // namespace
