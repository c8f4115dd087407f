#include "platform/gl/oval_atlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/gl/texture.h"

namespace {

GLuint oval_texture = 0;
std::map<std::vector<int>, OvalCell> oval_cells;   // by box size and spans
int oval_shelf_x = 0, oval_shelf_y = 0, oval_shelf_h = 0;   // where the next mask goes

}  // namespace

const OvalCell* OvalMask(const std::vector<int>& shape) {
    auto found = oval_cells.find(shape);
    if (found != oval_cells.end()) return &found->second;
    const int w = shape[0], h = shape[1];
    if (oval_shelf_x + w > kOvalAtlasSize) {
        oval_shelf_x = 0;
        oval_shelf_y += oval_shelf_h + 1;
        oval_shelf_h = 0;
    }
    if (oval_shelf_y + h > kOvalAtlasSize) return nullptr;
    if (!oval_texture) {
        std::vector<uint8_t> clear((size_t)kOvalAtlasSize * kOvalAtlasSize * 4, 0);
        oval_texture = NewTexture(kOvalAtlasSize, kOvalAtlasSize, GL_RGBA, clear.data());
    }
    // White where covered, so the vertex colour and alpha pass through unchanged; nothing elsewhere.
    std::vector<uint8_t> mask((size_t)w * h * 4, 0);
    for (int row = 0; row < h; row++)
        for (int col = shape[2 + 2 * row]; col <= shape[3 + 2 * row]; col++)
            std::fill_n(&mask[((size_t)row * w + col) * 4], 4, 255);
    OvalCell cell{oval_shelf_x, oval_shelf_y};
    // Cells already queued for drawing are never written again, so no flush is needed.
    glBindTexture(GL_TEXTURE_2D, oval_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, mask.data());
    oval_shelf_x += w + 1;
    oval_shelf_h = std::max(oval_shelf_h, h);
    return &oval_cells.emplace(shape, cell).first->second;
}

GLuint OvalAtlasTexture() { return oval_texture; }

void FreeOvalAtlas() {
    if (oval_texture) glDeleteTextures(1, &oval_texture);
    oval_cells.clear();
    oval_texture = 0;
    oval_shelf_x = oval_shelf_y = oval_shelf_h = 0;
}
