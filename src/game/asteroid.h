#pragma once
#include <cstdint>
#include "game/game_engine.h"

struct Asteroid : GameEngine {
    float rotate = 0;      // drawing angle, degrees
    float rotatespd = 0;   // degrees per update, a whole number from -2 to 2
    float x = 0, y = 0;    // centre
    int32_t frame = 0;     // size and image frame: 0 large, 1 medium, 2 small
    float dx = 0, dy = 0;  // velocity, fixed at creation

    static void UpdateAll();
    static void add(int32_t frame, float x, float y);
    void Update();
    void Draw();
};
