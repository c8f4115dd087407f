#pragma once
// A fresh program state, spy and store for each game-rules test, with the sounds and the
// spare-ship image loaded as the hand-over and start-up would, and helpers to reach instances.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/store.h"
#include "frame/level.h"
#include "frame/program.h"
#include "frame/state.h"
#include "frame/texts.h"
#include "game/game_engine.h"
#include "platform/platform.h"
#include "platform/spy/spy.h"

class GameRules : public testing::Test {
protected:
    void SetUp() override {
        ResetState();
        ResetSpy();
        ClearStore();
        RegisterEmbeddedFiles();
        SeedRnd(20261215);
        ProgramState& s = state();
        s.lives_img = LoadImage("data\\gfx\\player.png");
        s.playerfire_snd = LoadSound("data\\snd\\playerfire.ogg", false);
        s.explode_snd = LoadSound("data\\snd\\explode.ogg", false);
        s.ufo_snd = LoadSound("data\\snd\\ufo.wav", true);
        s.playerdead_snd = LoadSound("data\\snd\\playerdead.wav", false);
    }

    // The play steps of one game frame, in the game loop's order, then the end-of-frame release.
    static void PlayFrame() {
        spy().draws.clear();
        PlaySteps();
        ReleaseRemovedInstances();
    }
};

template <class T>
std::vector<T*> Items(InstanceList<T>& list) {
    std::vector<T*> out;
    list.walk([&](T& t) { out.push_back(&t); });
    return out;
}

template <class T>
T* Last(InstanceList<T>& list) {
    T* last = nullptr;
    list.walk([&](T& t) { last = &t; });
    return last;
}

// A rock that stays where it is put: no drift, no spin.
inline Asteroid* StillRock(int frame, float x, float y, float rotate = 0) {
    Asteroid::add(frame, x, y);
    Asteroid* a = Last(state().asteroid_list);
    a->dx = a->dy = 0;
    a->rotatespd = 0;
    a->rotate = rotate;
    return a;
}

inline Player* Ship(float x, float y, float shield) {
    Player::add(x, y);
    Player* p = Last(state().player_list);
    p->shield = shield;
    return p;
}

inline Ufo* Saucer(float x, float y, int dir) {
    Ufo::add();
    Ufo* u = Last(state().ufo_list);
    u->x = x;
    u->y = y;
    u->dir = dir;
    return u;
}

// Draw calls of one image in the spy's list.
inline int DrawsOf(const ImageRef& img) {
    int n = 0;
    for (const DrawCall& c : spy().draws)
        if (c.kind == DrawCall::kImage && c.image == img.get()) ++n;
    return n;
}

// Sounds started on channels, in order.
inline std::vector<const Sound*> SoundsPlayed() {
    std::vector<const Sound*> out;
    for (const SoundCall& c : spy().sounds)
        if (c.kind == SoundCall::kPlay) out.push_back(c.sound);
    return out;
}
