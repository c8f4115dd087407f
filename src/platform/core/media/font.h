#pragma once
// The built-in 8 x 16 text font: one glyph for each character code 32..127, advance 8 pixels.
#include <cstdint>

namespace font {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kFirst = 32;
constexpr int kLast = 127;

inline bool HasGlyph(int code) { return code >= kFirst && code <= kLast; }
// Row y (0 at the top) of the glyph of `code`: bit 7 is the leftmost pixel. 0 for codes without a glyph.
uint8_t GlyphRow(int code, int y);
inline bool GlyphPixel(int code, int x, int y) { return (GlyphRow(code, y) >> (7 - x)) & 1; }

}  // namespace font
