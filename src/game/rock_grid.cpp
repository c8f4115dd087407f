#include "game/rock_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kCell = 64;     // a large rock covers a few cells, a bullet mostly one
constexpr int kMargin = 128;  // beyond the field on each side; handles further out share the edge cells

struct Grid {
    bool enabled = true;
    int batches = 0;              // open RockBatches
    bool built = false;
    uint64_t built_added = 0;     // the list's add count when last brought up to date
    struct Member {
        Asteroid* rock;
        SpriteAt at;   // placed for the hit test
    };
    std::vector<Member> rocks;    // every rock seen since the build, in list order (some may be gone)
    int x0 = 0, y0 = 0, cols = 0, rows = 0;
    std::vector<std::vector<int>> cells;   // rock indices, ascending: rocks are only appended
    struct Head {   // where a cell's merge has got to
        const int* at;
        const int* end;
    };
    std::vector<Head> heads;
    std::vector<NearRock> near;
};

Grid grid;

// Clamped to the grid, so a handle outside it and a query reaching outside meet in the edge cells.
int Column(double x) { return std::clamp((int)std::floor((x - grid.x0) / kCell), 0, grid.cols - 1); }
int Row(double y) { return std::clamp((int)std::floor((y - grid.y0) / kCell), 0, grid.rows - 1); }

// The cells the square of half-side r around (x, y) touches.
struct CellRange {
    int cx0, cx1, cy0, cy1;
    bool single() const { return cx0 == cx1 && cy0 == cy1; }
    template <class F>
    void each(F&& f) const {
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) f(grid.cells[cy * grid.cols + cx]);
    }
};

CellRange CellsAround(int x, int y, double r) { return {Column(x - r), Column(x + r), Row(y - r), Row(y + r)}; }

void Insert(Asteroid& a) {
    // Placed where the hit test takes it, and entered in every cell its reach covers: a query then
    // looks only at the cells its own reach covers, whatever the largest rock.
    const int i = (int)grid.rocks.size();
    grid.rocks.push_back({&a, SpriteAt(state().asteroids_img, a.frame, a.x, a.y, a.rotate)});
    const SpriteAt& at = grid.rocks.back().at;
    if (at.reach() < 0) return;   // no opaque pixel: it touches nothing
    CellsAround(at.x(), at.y(), at.reach()).each([i](std::vector<int>& c) { c.push_back(i); });
}

void Take(int i) { grid.near.push_back({grid.rocks[i].rock, &grid.rocks[i].at}); }

// Rocks added since the grid was made go in at the end: a split adds two, a new level a few, and
// making the grid again for each would cost the whole list every time a bullet hits.
void Update() {
    InstanceList<Asteroid>& list = state().asteroid_list;
    if (!grid.built) {
        // The vertical wrap goes by the display's width, so rows reach as far down as columns across.
        const int w = DisplayWidth();
        grid.x0 = grid.y0 = -kMargin;
        grid.cols = grid.rows = (w + 2 * kMargin + kCell - 1) / kCell;
        grid.cells.resize((size_t)grid.cols * grid.rows);
        for (std::vector<int>& c : grid.cells) c.clear();
        grid.rocks.clear();
        list.walk(Insert);
    } else {
        list.each_added_after(grid.built_added, Insert);
    }
    grid.built = true;
    grid.built_added = list.added();
}

}  // namespace

RockBatch::RockBatch() {
    if (grid.batches++ == 0) grid.built = false;   // the rocks may have moved since the last batch
}

RockBatch::~RockBatch() {
    if (--grid.batches == 0) grid.built = false;
}

void UseRockGrid(bool on) { grid.enabled = on; }

const std::vector<NearRock>* RocksNear(const SpriteAt& me) {
    if (!grid.enabled || grid.batches == 0) return nullptr;
    if (!grid.built || grid.built_added != state().asteroid_list.added()) Update();
    grid.near.clear();
    if (grid.rocks.empty() || me.reach() < 0) return &grid.near;
    // The hit test rejects handles further apart than the two reaches and a pixel, so a rock can
    // touch `me` only if its square and the square of `me`'s reach and a pixel share a point, and
    // then they share a cell.
    const CellRange cells = CellsAround(me.x(), me.y(), me.reach() + 1.0);
    if (cells.single()) {
        for (int i : grid.cells[cells.cy0 * grid.cols + cells.cx0]) Take(i);
        return &grid.near;
    }
    // Each cell holds its rocks in the list's order, and a rock covering several of the cells is in
    // each of them: merged, with the repeats left out, they come out in the list's order.
    grid.heads.clear();
    cells.each([](const std::vector<int>& c) {
        if (!c.empty()) grid.heads.push_back({c.data(), c.data() + c.size()});
    });
    while (!grid.heads.empty()) {
        int least = *grid.heads[0].at;
        for (const Grid::Head& h : grid.heads) least = std::min(least, *h.at);
        Take(least);   // and past it in every cell that holds it
        for (size_t k = 0; k < grid.heads.size();) {
            Grid::Head& h = grid.heads[k];
            if (*h.at == least && ++h.at == h.end) {
                h = grid.heads.back();
                grid.heads.pop_back();
            } else {
                ++k;
            }
        }
    }
    return &grid.near;
}
