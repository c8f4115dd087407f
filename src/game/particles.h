#pragma once
#include "game/game_engine.h"

struct Particles : GameEngine {
    float rotate = 0;     // whole degrees -360..360; the velocity points along twice this angle
    float life = 0;       // 1.0 at creation, -0.01 per update; also the drawing alpha
    float dx = 0, dy = 0;
    float x = 0, y = 0;

    static void UpdateAll();
    static void add(float x, float y);   // a burst of 16
    void Update();
    void Draw();
};
