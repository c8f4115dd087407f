#pragma once
// The rocks a sprite may touch, found through a grid of the rocks' handles: the tests of bullets,
// saucer bullets, saucers and the ship then cost in proportion to the objects, not to their
// product. The rocks do not move while one of those types updates, so each of their UpdateAll
// holds a RockBatch: the grid is made when the batch starts, and rocks added meanwhile join it.
// Outside a batch, or with the grid switched off, the whole list is walked.
#include <vector>

#include "frame/state.h"
#include "game/sprite.h"

class RockBatch {
public:
    RockBatch();
    ~RockBatch();
    RockBatch(const RockBatch&) = delete;
    RockBatch& operator=(const RockBatch&) = delete;
};

// For benchmarks and the equivalence tests: off, every walk goes over the whole list.
void UseRockGrid(bool on);

// A rock the grid holds, and its sprite placed for the hit test as it was when the rock joined.
struct NearRock {
    Asteroid* rock;
    const SpriteAt* at;
};

// The rocks that `me` may overlap, in the rock list's order (nullptr: no grid, walk them all).
// The vector and the sprites stay valid until the next call.
const std::vector<NearRock>* RocksNear(const SpriteAt& me);

// Calls f(rock, its sprite) on the rocks a walk of the whole list would find touching `me`, in the
// same order, each still a member when its turn comes. Rocks added meanwhile are not visited: the
// walks act on none (a bullet's walk ends at the split that adds them).
template <class F>
void WalkRocksNear(const SpriteAt& me, F&& f) {
    InstanceList<Asteroid>& rocks = state().asteroid_list;
    const std::vector<NearRock>* near = RocksNear(me);
    if (!near) {
        rocks.walk([&](Asteroid& a) { f(a, SpriteAt(state().asteroids_img, a.frame, a.x, a.y, a.rotate)); });
        return;
    }
    for (const NearRock& n : *near)
        if (rocks.contains(n.rock)) f(*n.rock, *n.at);
}
