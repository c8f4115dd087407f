// Whole game-loop frames with scripted keys: the same seed gives the same game, and an hour of
// random play neither leaks nor grows.
#include <cstdlib>
#include <cstring>
#include <random>

#include "frame/program.h"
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
        Recorder& r = rec();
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
    ResetRecorder();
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
    rec().record_draws = false;
    rec().record_sounds = false;
    Player1 player(777);
    ProgramState& s = state();
    int games = 0, most = 0, max_level = 0;
    for (int frame = 0; frame < frames; ++frame) {
        player.Script();
        const bool title = s.lives == 0;
        ASSERT_TRUE(GameFrame());
        if (title && s.lives != 0) ++games;
        if (frame % 1000 == 0) rec().channels.clear();
        const int live = s.asteroid_list.count() + s.player_list.count() + s.bullet_list.count() +
                         s.particles_list.count() + s.ufo_list.count() + s.ufobullet_list.count();
        most = std::max(most, live);
        max_level = std::max(max_level, s.level);
        ASSERT_EQ(s.asteroid_list.removed_pending() + s.player_list.removed_pending() +
                      s.bullet_list.removed_pending() + s.particles_list.removed_pending() +
                      s.ufo_list.removed_pending() + s.ufobullet_list.removed_pending(),
                  0u);
        ASSERT_LE(s.player_list.count(), 4);   // a double crash leaves two ships
        ASSERT_LT(live, 20000) << "frame " << frame;
    }
    EXPECT_TRUE(rec().draws.empty());
    EXPECT_TRUE(rec().sounds.empty());
    EXPECT_LE(rec().channels.size(), 1000u);
    RecordProperty("games", games);
    RecordProperty("most_instances", most);
    RecordProperty("max_level", max_level);
}

}  // namespace
