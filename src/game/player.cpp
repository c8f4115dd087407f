#include "game/player.h"

#include <cmath>

#include "frame/level.h"
#include "frame/state.h"
#include "game/bullet.h"
#include "game/particles.h"
#include "game/rock_grid.h"
#include "game/sprite.h"

namespace {

// Steps 2 to 4 of a crash: sound, burst, and a new ship while lives remain.
void Crashed(const Player& ship) {
    ProgramState& s = state();
    PlaySoundAt(s.playerdead_snd, (int32_t)ship.x, (int32_t)ship.y, 0);
    Particles::add(ship.x, ship.y);
    if (s.lives != 0) {
        --s.lives;
        Player::add((float)(DisplayWidth() / 2), (float)(DisplayHeight() / 2));
    }
}

}  // namespace

void Player::UpdateAll() {
    RockBatch batch;
    state().player_list.walk([](Player& p) { p.Update(); });
}

void Player::add(float x, float y) {
    ProgramState& s = state();
    auto p = std::make_unique<Player>();
    p->x = x;
    p->y = y;
    LoadCentred(s.player_img, "data\\gfx\\player.png");
    p->shield = 4.0f;
    s.player_list.add(std::move(p));
}

void Player::Update() {
    ProgramState& s = state();
    const bool up = KeyDown(kKeyUp);
    const bool left = KeyDown(kKeyLeft);
    const bool right = KeyDown(kKeyRight);
    // Asked on every update, so a press while the shield is up is used up and lost.
    const bool fire = KeyHit(kKeySpace) > 0;

    if (fire && shield == 0) {
        Bullet::add(x, y, rotation, xspeed, yspeed);
        PlaySoundAt(s.playerfire_snd, (int32_t)x, (int32_t)y, 0);
    }

    if (shield > 0) shield -= 0.05f;
    if (shield < 0) shield = 0;

    x += xspeed;
    y += yspeed;

    if (up) {
        xspeed += (float)(Cos(rotation) * 0.16);
        yspeed += (float)(Sin(rotation) * 0.16);
    }

    // Above 2 the velocity is damped and then scaled back to just under 2; below it there is no drag.
    const float speed = std::sqrt(xspeed * xspeed + yspeed * yspeed);
    if (speed > 2.0f) {
        xspeed -= (xspeed / speed) * 0.015f;
        yspeed -= (yspeed / speed) * 0.015f;
    }
    if (speed > 2.0f) {
        xspeed += (xspeed / speed) * (2.0f - speed);
        yspeed += (yspeed / speed) * (2.0f - speed);
    }

    x += xspeed;
    y += yspeed;

    if (left) TurnSpeed -= 0.5f;
    if (right) TurnSpeed += 0.5f;
    if (TurnSpeed > 5) TurnSpeed = 5;
    if (TurnSpeed < -5) TurnSpeed = -5;

    rotation += TurnSpeed;
    if (rotation > 360) rotation -= 360;
    if (rotation < 0) rotation += 360;

    if (TurnSpeed > 0.18f) TurnSpeed -= 0.18f;
    if (TurnSpeed < -0.18f) TurnSpeed += 0.18f;
    if (TurnSpeed > -0.18f && TurnSpeed < 0.18f) TurnSpeed = 0;

    WrapAround(x, y, SpriteWidth(s.player_img));

    if (shield == 0) {
        const SpriteAt me(s.player_img, 0, x, y, rotation);
        // The walks do not stop at a crash: a ship touching two hazards crashes twice.
        WalkRocksNear(me, [&](Asteroid&, const SpriteAt& rock) {
            if (rock.Overlaps(me)) {
                s.player_list.remove(this);
                Crashed(*this);
            }
        });
        s.ufo_list.walk([&](Ufo& u) {
            if (SpriteAt(s.ufo_img, 0, u.x, u.y, 0).Overlaps(me)) {
                s.player_list.remove(this);
                s.ufo_list.remove(&u);
                StopChannel(u.chan);
                Crashed(*this);
            }
        });
    }
    Draw();
}

void Player::Draw() {
    const ImageRef& img = state().player_img;
    SetRotation(rotation);
    SetBlend(Blend::Alpha);
    SetAlpha(shield > 0 ? 0.2f : 1.0f);
    if (img) DrawImage(*img, x, y, 0);
    SetAlpha(1.0f);
    SetRotation(0);
}
