#include "intro/rasters.h"

#include "frame/state.h"
#include "platform/platform.h"

void rasters::add(float y) {
    ProgramState& s = state();
    if (!s.rasters_list) s.rasters_list = std::make_unique<InstanceList<rasters>>();
    auto bar = std::make_unique<rasters>();
    bar->y = y;
    s.rasters_list->add(std::move(bar));
}

void rasters::UpdateAll() {
    ProgramState& s = state();
    if (!s.rasters_list) return;
    s.rasters_list->walk([](rasters& bar) { bar.Update(); });
}

void rasters::Update() {
    state().raster_count += 1;
    draw();
}

void rasters::draw() {
    const int32_t c = state().raster_count;
    // Red and green are the same along the whole bar; only blue flows along it. The components
    // reach 510 and are clamped to 255 by the drawing layer.
    const float phase = (float)c + y;
    const int red = (int)(255 * Cos(phase) + 255);
    const int green = (int)(255 * Sin(phase) + 255);
    const int width = DisplayWidth();
    for (int i = 0; i <= width; ++i) {   // 801 columns: the last lies just off the right edge
        SetColor(red, green, (int)(255 * Sin(c + i) + 255));
        Plot((float)i, y);
    }
    SetColor(255, 255, 255);
}
