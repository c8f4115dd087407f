#pragma once
// The stress game frame shared by the rules and GL benchmarks: level 20 with its rocks scattered
// over the field in all three sizes, one unshielded ship, player and saucer bullets everywhere,
// three saucers and 2,000 particles. `scale` multiplies the rocks and both kinds of bullet, `crowd`
// the particles. Everything is scattered over the display, whatever its size.
#include "assets/store.h"
#include "frame/level.h"
#include "frame/program.h"
#include "frame/state.h"
#include "frame/texts.h"
#include "game/game_engine.h"
#include "platform/platform.h"

struct StressScene {
    int rocks = 0, bullets = 0, saucer_bullets = 0, saucers = 0, particles = 0;
};

// Loaded once per process: the scene is rebuilt for every measured frame.
struct StressAssets {
    ImageRef lives_img, asteroids_img, player_img, bullet_img, ufo_img, ufobullet_img;
    SoundRef playerfire_snd, explode_snd, ufo_snd, playerdead_snd;
    bool loaded = false;

    void Keep() {
        ProgramState& s = state();
        lives_img = s.lives_img; asteroids_img = s.asteroids_img; player_img = s.player_img;
        bullet_img = s.bullet_img; ufo_img = s.ufo_img; ufobullet_img = s.ufobullet_img;
        playerfire_snd = s.playerfire_snd; explode_snd = s.explode_snd;
        ufo_snd = s.ufo_snd; playerdead_snd = s.playerdead_snd;
        loaded = true;
    }
    void Give() const {
        ProgramState& s = state();
        s.lives_img = lives_img; s.asteroids_img = asteroids_img; s.player_img = player_img;
        s.bullet_img = bullet_img; s.ufo_img = ufo_img; s.ufobullet_img = ufobullet_img;
        s.playerfire_snd = playerfire_snd; s.explode_snd = explode_snd;
        s.ufo_snd = ufo_snd; s.playerdead_snd = playerdead_snd;
    }
};

inline StressScene BuildStressScene(int scale, StressAssets& assets, int crowd = 1) {
    ResetState();
    ProgramState& s = state();
    if (!assets.loaded) {
        ClearStore();
        RegisterEmbeddedFiles();
        s.lives_img = LoadImage("data\\gfx\\player.png");
        s.playerfire_snd = LoadSound("data\\snd\\playerfire.ogg", false);
        s.explode_snd = LoadSound("data\\snd\\explode.ogg", false);
        s.ufo_snd = LoadSound("data\\snd\\ufo.wav", true);
        s.playerdead_snd = LoadSound("data\\snd\\playerdead.wav", false);
    } else {
        assets.Give();
    }
    SeedRnd(2026);
    s.level = 20;
    s.lives = 3;
    s.score = 12340;

    StartLevel(s.level);   // 42 large rocks at the corner ...
    for (int i = 1; i < scale; ++i) StartLevel(s.level);
    const int w = DisplayWidth(), h = DisplayHeight();
    int k = 0;
    s.asteroid_list.walk([&](Asteroid& a) {   // ... scattered, in all three sizes
        a.x = Rnd(0, (float)w);
        a.y = Rnd(0, (float)h);
        a.frame = k++ % 3;
    });
    Player::add((float)(w / 2), (float)(h / 2));
    s.player_list.walk([](Player& p) { p.shield = 0; p.rotation = 30; });
    for (int i = 0; i < 200 * scale; ++i)
        Bullet::add(Rnd(0, (float)w), Rnd(0, (float)h), (float)Rand(0, 359), 0, 0);
    for (int i = 0; i < 50 * scale; ++i) UfoBullet::add(Rnd(0, (float)w), Rnd(0, (float)h), (float)Rand(0, 359));
    for (int i = 0; i < 3; ++i) Ufo::add();
    s.ufo_list.walk([w](Ufo& u) { u.x = Rnd(50, (float)(w - 50)); });
    for (int i = 0; i < 2000 / 16 * crowd; ++i) Particles::add(Rnd(0, (float)w), Rnd(0, (float)h));
    if (!assets.loaded) assets.Keep();

    return StressScene{s.asteroid_list.count(), s.bullet_list.count(), s.ufobullet_list.count(),
                       s.ufo_list.count(), s.particles_list.count()};
}

// The play steps of a game frame, in the game loop's order.
inline void StressPlaySteps() { PlaySteps(); }
