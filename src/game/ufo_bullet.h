#pragma once
#include <cstdint>
#include "game/game_engine.h"

struct UfoBullet : GameEngine {
    float rotate = 0;    // direction of flight, degrees
    float life = 0;      // 10.5 at creation, -0.05 per update
    float x = 0, y = 0;
    int32_t frame = 0;
    float xspeed = 0, yspeed = 0;   // not used by the flight

    static void UpdateAll();
    static void add(float x, float y, float rotate);
    void Update();
    void Draw();
};
