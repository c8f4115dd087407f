#include "game/rock_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kCell = 64;   // about the largest rock's size: a query looks at a few cells

struct Grid {
    bool enabled = true;
    int batches = 0;              // open RockBatches
    bool built = false;
    uint64_t built_added = 0;     // the list's add count when made
    std::vector<Asteroid*> rocks;   // the members, in list order
    std::vector<int> handle_x, handle_y;
    double max_reach = -1;        // the farthest any rock's opaque pixel lies from its handle
    int x0 = 0, y0 = 0, cols = 0, rows = 0;
    std::vector<int> first;       // cell c holds rocks order[first[c]] .. order[first[c + 1] - 1]
    std::vector<int> order;       // rock indices, ascending within each cell
    std::vector<int> found;
    std::vector<Asteroid*> near;
};

Grid grid;

int CellOf(int v, int origin) { return (v - origin) / kCell; }   // v >= origin

void Build() {
    ProgramState& s = state();
    grid.rocks.clear();
    grid.handle_x.clear();
    grid.handle_y.clear();
    grid.max_reach = -1;
    s.asteroid_list.walk([](Asteroid& a) {
        // The handle where the hit test takes it, and the rock's reach in its current frame.
        const SpriteAt at(state().asteroids_img, a.frame, a.x, a.y, a.rotate);
        grid.rocks.push_back(&a);
        grid.handle_x.push_back(at.x());
        grid.handle_y.push_back(at.y());
        grid.max_reach = std::max(grid.max_reach, at.reach());
    });
    grid.built = true;
    grid.built_added = s.asteroid_list.added();
    const int n = (int)grid.rocks.size();
    if (n == 0) return;
    const auto [minx, maxx] = std::minmax_element(grid.handle_x.begin(), grid.handle_x.end());
    const auto [miny, maxy] = std::minmax_element(grid.handle_y.begin(), grid.handle_y.end());
    grid.x0 = *minx;
    grid.y0 = *miny;
    grid.cols = CellOf(*maxx, grid.x0) + 1;
    grid.rows = CellOf(*maxy, grid.y0) + 1;
    const int cells = grid.cols * grid.rows;
    grid.first.assign(cells + 1, 0);
    auto cell = [](int i) {
        return CellOf(grid.handle_y[i], grid.y0) * grid.cols + CellOf(grid.handle_x[i], grid.x0);
    };
    for (int i = 0; i < n; ++i) ++grid.first[cell(i) + 1];
    for (int c = 0; c < cells; ++c) grid.first[c + 1] += grid.first[c];
    grid.order.resize(n);
    std::vector<int> fill(grid.first.begin(), grid.first.end() - 1);
    for (int i = 0; i < n; ++i) grid.order[fill[cell(i)]++] = i;
}

}  // namespace

RockBatch::RockBatch() {
    if (grid.batches++ == 0) grid.built = false;   // the rocks may have moved since the last batch
}

RockBatch::~RockBatch() {
    if (--grid.batches == 0) grid.built = false;
}

void UseRockGrid(bool on) { grid.enabled = on; }

const std::vector<Asteroid*>* RocksNear(const SpriteAt& me) {
    if (!grid.enabled || grid.batches == 0) return nullptr;
    if (!grid.built || grid.built_added != state().asteroid_list.added()) Build();
    grid.near.clear();
    if (grid.rocks.empty() || grid.max_reach < 0 || me.reach() < 0) return &grid.near;
    // The hit test rejects handles further apart than the two reaches and a pixel; every rock
    // within that square of `me` is a candidate.
    const int r = (int)std::ceil(grid.max_reach + me.reach() + 1.0);
    const int cx0 = std::max(0, (int)std::floor((double(me.x()) - r - grid.x0) / kCell));
    const int cx1 = std::min(grid.cols - 1, (int)std::floor((double(me.x()) + r - grid.x0) / kCell));
    const int cy0 = std::max(0, (int)std::floor((double(me.y()) - r - grid.y0) / kCell));
    const int cy1 = std::min(grid.rows - 1, (int)std::floor((double(me.y()) + r - grid.y0) / kCell));
    grid.found.clear();
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const int c = cy * grid.cols + cx;
            grid.found.insert(grid.found.end(), grid.order.begin() + grid.first[c],
                              grid.order.begin() + grid.first[c + 1]);
        }
    std::sort(grid.found.begin(), grid.found.end());   // the list's order
    for (int i : grid.found) grid.near.push_back(grid.rocks[i]);
    return &grid.near;
}
