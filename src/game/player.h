#pragma once
#include "game/game_engine.h"

struct Player : GameEngine {
    float shield = 0;     // 4.0 at creation, -0.05 per update; while not exactly 0 the ship is immune
    float rotation = 0;   // heading, degrees, kept within 0..360
    float x = 0, y = 0;
    float xspeed = 0, yspeed = 0;
    float TurnSpeed = 0;  // degrees per update, within -5..5

    static void UpdateAll();
    static void add(float x, float y);
    void Update();
    void Draw();
};
