/*
 * Creates rocks at a given place with random spin and velocity, then moves, turns, wraps and draws
 * each listed one per update. Random numbers are used only at creation, so Update draws none.
 */
#include "game/asteroid.h"

#include "frame/state.h"
#include "game/sprite.h"

void Asteroid::UpdateAll() {
    state().asteroid_list.walk([](Asteroid& a) { a.Update(); });
}

void Asteroid::add(int32_t frame, float x, float y) {
    ProgramState& s = state();
    auto a = std::make_unique<Asteroid>();
    a->x = x;
    a->y = y;
    // The image is shared by all rocks; while it is still null, each add tries the load again.
    if (!s.asteroids_img) {
        s.asteroids_img = LoadAnimImage("data\\gfx\\asteroids.png", 64, 64, 0, 3);
        if (s.asteroids_img) MidHandle(*s.asteroids_img);
    }
    a->frame = frame;
    // The random numbers are drawn in this order; seeded runs depend on it.
    a->rotate = (float)Rand(1, 360);
    a->rotatespd = (float)Rand(-2, 2);
    const float u = Rnd(-2, 2);
    const float v = Rnd(-2, 2);
    const int k = Rand(1, 360);
    // A sine within 1 plus an offset within 2 keeps this between -3 and 3 pixels per update.
    a->dx = (float)(Sin(22.0 * k) + u);
    const int m = Rand(1, 360);
    a->dy = (float)(Cos(22.0 * m) + v);
    s.asteroid_list.add(std::move(a));
}

void Asteroid::Update() {
    x += dx;
    y += dy;
    rotate += rotatespd;
    if (rotate > 360) rotate = 0;
    if (rotate < -360) rotate = 360;
    WrapAround(x, y, SpriteWidth(state().asteroids_img));
    Draw();
}

void Asteroid::Draw() {
    const ImageRef& img = state().asteroids_img;
    SetRotation(rotate);
    if (img) DrawImage(*img, x, y, frame);
    SetRotation(0);
}
