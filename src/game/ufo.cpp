#include "game/ufo.h"

#include "frame/level.h"
#include "frame/state.h"
#include "game/particles.h"
#include "game/rock_grid.h"
#include "game/sprite.h"
#include "game/ufo_bullet.h"

void Ufo::UpdateAll() {
    RockBatch batch;
    state().ufo_list.walk([](Ufo& u) { u.Update(); });
}

void Ufo::add() {
    ProgramState& s = state();
    auto u = std::make_unique<Ufo>();
    u->diry = 0;
    // One image width outside the screen, so the first update does not wrap it.
    if (Rand(0, 1) == 0) {
        u->x = (float)(DisplayWidth() + 32);
        u->dir = -2;
    } else {
        u->x = -32;
        u->dir = 2;
    }
    u->y = (float)Rand(64, DisplayHeight() - 64);
    u->life = 8.0f;
    LoadCentred(s.ufo_img, "data\\gfx\\ufo.png");
    // Panned toward the side it enters from; pan and volume stay as set while it flies.
    u->chan = PlaySoundAt(s.ufo_snd, (int32_t)u->x, (int32_t)u->y, 0.6f);
    s.ufo_list.add(std::move(u));
}

void Ufo::Update() {
    ProgramState& s = state();
    switch (Rand(0, 150)) {
    case 48: diry = -2; break;
    case 96: diry = 2; break;
    case 32: diry = 0; break;
    default: break;
    }
    x += dir;
    y += diry;
    life -= 0.01f;

    if (Rand(0, 100) == 50) {
        s.player_list.walk([&](Player& p) {
            UfoBullet::add(x, y, (float)ATan2(p.y - y, p.x - x));
            PlaySoundAt(s.playerfire_snd, (int32_t)x, (int32_t)y, 0);
        });
    }

    if (!(life >= 0)) {
        Particles::add(x, y);
        StopChannel(chan);
        s.ufo_list.remove(this);
    }

    const SpriteAt me(s.ufo_img, 0, x, y, 0);
    // The saucer and every rock it touches go together, without score.
    WalkRocksNear(me, [&](Asteroid& a, const SpriteAt& rock) {
        if (!rock.Overlaps(me)) return;
        PlaySoundAt(s.playerdead_snd, (int32_t)x, (int32_t)y, 0);
        StopChannel(chan);
        s.asteroid_list.remove(&a);
        s.ufo_list.remove(this);
        Particles::add(a.x, a.y);
    });

    WrapAround(x, y, SpriteWidth(s.ufo_img));
    Draw();
}

void Ufo::Draw() {
    const ImageRef& img = state().ufo_img;
    if (img) DrawImage(*img, x, y, 0);
}
