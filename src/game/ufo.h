#pragma once
#include <cstdint>
#include "game/game_engine.h"
#include "platform/sound.h"

// The saucer. Taking one out of the game: remove it from `ufo_list` and stop its `chan`.
struct Ufo : GameEngine {
    Channel chan;        // its looping sound
    float life = 0;      // 8.0 at creation, -0.01 per update
    int32_t dir = 0;     // -2 or 2 pixels per update
    int32_t diry = 0;    // -2, 0 or 2
    float x = 0, y = 0;

    static void UpdateAll();
    static void add();
    void Update();
    void Draw();
};
