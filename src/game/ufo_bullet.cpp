/*
 * Flies the saucers' shots and settles what they hit. UpdateAll walks the shared list under one
 * RockBatch; each shot moves, ages and wraps, then is tested against rocks and after them against
 * ships. Removing a shot does not end its update, so the later tests and the draw still run.
 */
#include "game/ufo_bullet.h"

#include "frame/level.h"
#include "frame/state.h"
#include "game/particles.h"
#include "game/rock_grid.h"
#include "game/sprite.h"

void UfoBullet::UpdateAll() {
    RockBatch batch;
    state().ufobullet_list.walk([](UfoBullet& b) { b.Update(); });
}

void UfoBullet::add(float x, float y, float rotate) {
    ProgramState& s = state();
    auto b = std::make_unique<UfoBullet>();
    b->x = x;
    b->y = y;
    LoadCentred(s.ufobullet_img, "data\\gfx\\UfoBullet.png");
    b->life = 10.5f;
    b->rotate = rotate;
    s.ufobullet_list.add(std::move(b));
}

void UfoBullet::Update() {
    ProgramState& s = state();
    x += (float)(Cos(rotate) * 4.0);
    y += (float)(Sin(rotate) * 4.0);

    life -= 0.05f;
    // Losing 0.05 of 10.5 per update, a shot lasts about 210 updates, roughly 840 pixels at 4 a
    // step.
    if (!(life >= 0)) s.ufobullet_list.remove(this);

    WrapAround(x, y, SpriteWidth(s.ufobullet_img));

    const SpriteAt me(s.ufobullet_img, 0, x, y, rotate);
    // Rocks are destroyed whole and score nothing; the walk goes on after a hit.
    WalkRocksNear(me, [&](Asteroid& a, const SpriteAt& rock) {
        if (!rock.Overlaps(me)) return;
        PlaySoundAt(s.explode_snd, (int32_t)x, (int32_t)y, 0);
        s.asteroid_list.remove(&a);
        s.ufobullet_list.remove(this);
        Particles::add(a.x, a.y);
    });

    // Only an unshielded ship is tested, and without the bullet's rotation.
    const SpriteAt unturned(s.ufobullet_img, 0, x, y, 0);
    s.player_list.walk([&](Player& p) {
        // Player::Update clamps a spent shield to exactly 0, so equality works here; a replacement
        // ship starts at 4.0 and is passed over.
        if (p.shield != 0) return;
        if (!SpriteAt(s.player_img, 0, p.x, p.y, p.rotation).Overlaps(unturned)) return;
        PlaySoundAt(s.explode_snd, (int32_t)x, (int32_t)y, 0);
        s.player_list.remove(&p);
        s.ufobullet_list.remove(this);
        Particles::add(p.x, p.y);
        if (s.lives != 0) {
            --s.lives;
            Player::add((float)(DisplayWidth() / 2), (float)(DisplayHeight() / 2));
        }
    });

    // Tested whether or not this shot hit, so rocks cleared by something else also advance the
    // level here.
    if (s.asteroid_list.empty()) {
        s.ufobullet_list.clear();
        ++s.level;
        StartLevel(s.level);
    }
    Draw();
}

void UfoBullet::Draw() {
    const ImageRef& img = state().ufobullet_img;
    SetRotation(rotate);
    if (img) DrawImage(*img, x, y, frame);
    SetRotation(0);
}
