/*
 * Paints the font's glyphs into a pixel buffer on the CPU and hands it to GL as one texture, whose
 * name is held here until freed.
 */
#include "platform/gl/font_texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/texture.h"

namespace {

GLuint font_texture = 0;

}  // namespace

void MakeFontTexture() {
    const int tw = kFontTextureWidth, th = kFontTextureHeight;
    std::vector<uint8_t> pixels((size_t)tw * th * 4, 0);
    for (int code = font::kFirst; code <= font::kLast; code++) {
        // Cells fill row by row: the code 17 past kFirst lands in column 1, row 1.
        const int cx = GlyphLeft(code), cy = GlyphTop(code);
        for (int y = 0; y < font::kGlyphHeight; y++)
            for (int x = 0; x < font::kGlyphWidth; x++) {
                uint8_t* p = &pixels[((size_t)(cy + y) * tw + cx + x) * 4];
                // White throughout the cell; alpha alone carries the glyph's shape.
                p[0] = p[1] = p[2] = 255;
                p[3] = font::GlyphPixel(code, x, y) ? 255 : 0;
            }
    }
    font_texture = NewTexture(tw, th, GL_RGBA, pixels.data());
}

void FreeFontTexture() {
    glDeleteTextures(1, &font_texture);
    font_texture = 0;
}

GLuint FontTexture() { return font_texture; }
