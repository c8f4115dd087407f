#include "intro/shimmel.h"

#include "frame/state.h"
#include "platform/platform.h"

namespace {
struct Layer {
    float spd;
    int32_t grey;
};
// Bright stars drift fast, dim ones slowly: the band shows depth.
constexpr Layer kLayers[3] = {{2.0f, 255}, {1.5f, 200}, {1.0f, 128}};
}  // namespace

void shimmel::add() {
    ProgramState& s = state();
    if (!s.shimmel_list) s.shimmel_list = std::make_unique<InstanceList<shimmel>>();
    auto star = std::make_unique<shimmel>();
    const Layer& layer = kLayers[Rand(0, 2)];
    star->x = (float)Rand(-50, 850);
    star->y = (float)Rand(-10, 100);
    star->spd = layer.spd;
    star->r = star->g = star->b = layer.grey;
    s.shimmel_list->add(std::move(star));
}

void shimmel::UpdateAll() {
    ProgramState& s = state();
    if (!s.shimmel_list) return;
    s.shimmel_list->walk([](shimmel& star) { star.Update(); });
}

void shimmel::Update() {
    x += spd;
    // Past the right edge the star travels on out of sight before it comes back at the left.
    if (x > 850) x = -60;
    draw();
}

void shimmel::draw() {
    SetColor(r, g, b);
    Plot(x, y);
    SetColor(255, 255, 255);
}
