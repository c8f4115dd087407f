#pragma once
// The program-wide state: one struct, one instance the program uses. A test starts from a fresh
// one with ResetState().
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/asteroid.h"
#include "game/bullet.h"
#include "game/particles.h"
#include "game/player.h"
#include "game/ufo.h"
#include "game/ufo_bullet.h"
#include "intro/rasters.h"
#include "intro/scroll.h"
#include "intro/shimmel.h"
#include "platform/platform.h"

struct ProgramState {
    int32_t score = 0;
    int32_t level = 1;
    int32_t lives = 0;        // 0: no game running, the title screen shows
    int32_t highscore = 0;
    int32_t ufo_interval = 2500;

    ImageRef lives_img, logo_img, chars_img;
    MusicRef intro_module;    // the parsed module behind `intro_music`
    MusicChannel intro_music;
    SoundRef playerfire_snd, explode_snd, ufo_snd, playerdead_snd;
    Channel sfx_channel;      // the channel of the latest PlaySoundAt

    std::string scroll_text;
    int32_t intro_frame = 0;
    int32_t intro_running = 1;
    int32_t game_frame = 0;
    int32_t blink = 255;
    std::string status_text;

    // The dot cube.
    int32_t cube_points = 0;
    float cube_cx = 0, cube_cy = 0, cube_dist = 0;
    std::vector<std::array<int32_t, 3>> cube_src, cube_scr;
    std::vector<int32_t> cube_order;
    float cube_ax = 0, cube_ay = 0, cube_az = 0;

    // Intro effect types: lists made by their first add.
    std::unique_ptr<InstanceList<rasters>> rasters_list;
    int32_t raster_count = 0;
    std::unique_ptr<InstanceList<shimmel>> shimmel_list;
    std::unique_ptr<InstanceList<scroll>> scroll_list;
    int32_t scroll_count = 0;
    int32_t scroll_pos = 1;
    int32_t scroll_pause = 0;
    int32_t scroll_pause_count = 0;
    float scroll_speed = 2.3f;
    std::string scroll_chars = "abcdefghijklmnopqrstuvwxyzO<=>?#-./()*! ";

    // Game entity types: lists made at start-up, images loaded by the first add.
    InstanceList<Asteroid> asteroid_list;
    InstanceList<Player> player_list;
    InstanceList<Bullet> bullet_list;
    InstanceList<Particles> particles_list;
    InstanceList<Ufo> ufo_list;
    InstanceList<UfoBullet> ufobullet_list;
    ImageRef asteroids_img, player_img, bullet_img, ufo_img, ufobullet_img;
    int32_t ufo_timer = 0;   // the saucer timer; not reset when a game starts
};

extern std::unique_ptr<ProgramState> g_state;
inline ProgramState& state() { return *g_state; }
// Replaces the program-wide state with a fresh one (start of the program, and tests).
void ResetState();
// Frees the instances removed from every list; called once per frame, outside any walk.
void ReleaseRemovedInstances();
// One line naming where the game stands: presents of the intro and the game loop, score, level,
// lives, high score, how many of each entity live and a digest of their positions. Two runs that
// reached the same state print the same line (recording and replays are compared by it).
std::string StateLine();
