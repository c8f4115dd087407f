#pragma once
#include <cstdint>
#include "game/game_engine.h"

struct Bullet : GameEngine {
    float rotate = 0;    // heading, degrees; also the drawing rotation
    float life = 0;      // 10.5 at creation, -0.05 per update; removed below 0
    float x = 0, y = 0;
    int32_t frame = 0;
    float xspeed = 0, yspeed = 0;   // the ship's velocity when fired; not used in flight

    static void UpdateAll();
    static void add(float x, float y, float rotate, float xspeed, float yspeed);
    void Update();
    void Draw();
};
