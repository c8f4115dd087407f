#include "game/bullet.h"

#include "frame/level.h"
#include "frame/state.h"
#include "game/particles.h"
#include "game/rock_grid.h"
#include "game/sprite.h"

void Bullet::UpdateAll() {
    RockBatch batch;
    state().bullet_list.walk([](Bullet& b) { b.Update(); });
}

void Bullet::add(float x, float y, float rotate, float xspeed, float yspeed) {
    ProgramState& s = state();
    auto b = std::make_unique<Bullet>();
    b->x = x;
    b->y = y;
    LoadCentred(s.bullet_img, "data\\gfx\\bullet.png");
    b->xspeed = xspeed;
    b->yspeed = yspeed;
    b->life = 10.5f;
    b->rotate = rotate;
    s.bullet_list.add(std::move(b));
}

void Bullet::Update() {
    ProgramState& s = state();
    x += (float)(Cos(rotate) * 4.0);
    y += (float)(Sin(rotate) * 4.0);

    // An expiring bullet still finishes this update: it can hit, and it is drawn once more.
    life -= 0.05f;
    if (life < 0) s.bullet_list.remove(this);

    WrapAround(x, y, SpriteWidth(s.bullet_img));

    const SpriteAt me(s.bullet_img, 0, x, y, rotate);
    bool split = false;   // a split ends the rock walk; the new rocks wait for the next update
    WalkRocksNear(me, [&](Asteroid& a, const SpriteAt& rock) {
        if (split) return;
        if (!rock.Overlaps(me)) return;
        PlaySoundAt(s.explode_snd, (int32_t)x, (int32_t)y, 0);
        s.asteroid_list.remove(&a);
        s.bullet_list.remove(this);
        Particles::add(a.x, a.y);
        switch (a.frame) {
        case 0:
            Asteroid::add(1, x, y);
            Asteroid::add(1, x, y);
            s.score += 20;
            split = true;
            break;
        case 1:
            Asteroid::add(2, x, y);
            Asteroid::add(2, x, y);
            s.score += 50;
            split = true;
            break;
        default:
            s.score += 100;   // a small rock: the bullet goes on to the next one
            break;
        }
    });

    s.ufo_list.walk([&](Ufo& u) {
        if (!SpriteAt(s.ufo_img, 0, u.x, u.y, 0).Overlaps(me)) return;
        PlaySoundAt(s.explode_snd, (int32_t)x, (int32_t)y, 0);
        s.ufo_list.remove(&u);
        s.bullet_list.remove(this);
        StopChannel(u.chan);
        Particles::add(u.x, u.y);
        s.score += 200;
    });

    // The level changes here: the bullets behind this one are gone before they are updated.
    if (s.asteroid_list.empty()) {
        s.bullet_list.clear();
        ++s.level;
        StartLevel(s.level);
    }
    Draw();
}

void Bullet::Draw() {
    const ImageRef& img = state().bullet_img;
    SetRotation(rotate);
    if (img) DrawImage(*img, x, y, frame);
    SetRotation(0);
}
