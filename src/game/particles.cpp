/*
 * Spawns bursts of 16 points that move in straight lines, fade and remove themselves when life
 * runs out.
 */
#include "game/particles.h"

#include "frame/state.h"

void Particles::UpdateAll() {
    state().particles_list.walk([](Particles& p) { p.Update(); });
}

void Particles::add(float x, float y) {
    ProgramState& s = state();
    for (int i = 0; i < 16; ++i) {
        auto p = std::make_unique<Particles>();
        p->x = x;
        p->y = y;
        p->life = 1.0f;
        p->rotate = (float)Rand(-360, 360);
        // Two independent magnitudes: some particles move along one axis only or stand still.
        p->dx = (float)(Cos(2 * p->rotate) * Rand(0, 4));
        p->dy = (float)(Sin(2 * p->rotate) * Rand(0, 4));
        s.particles_list.add(std::move(p));
    }
}

void Particles::Update() {
    x += dx;
    y += dy;
    life -= 0.01f;
    // Starting at 1 and losing 0.01 each time, a particle lasts about 100 updates. Removal during
    // the walk is allowed, and the instance stays valid for the Draw below.
    if (!(life >= 0)) state().particles_list.remove(this);
    Draw();
}

void Particles::Draw() {
    SetBlend(Blend::Alpha);
    SetAlpha(life);
    Plot(x, y);
    SetAlpha(1.0f);
}
