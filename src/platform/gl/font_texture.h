#pragma once
// The font's glyphs in one texture, kFontColumns to a row in code order from font::kFirst.
#include "platform/core/media/font.h"
#include "platform/gl/gl.h"

constexpr int kFontColumns = 16;   // glyphs per row of the font texture
constexpr int kFontRows = 6;
constexpr int kFontTextureWidth = kFontColumns * font::kGlyphWidth;
constexpr int kFontTextureHeight = kFontRows * font::kGlyphHeight;

// Where the glyph of `code` starts in the texture, in texels.
inline int GlyphLeft(int code) { return (code - font::kFirst) % kFontColumns * font::kGlyphWidth; }
inline int GlyphTop(int code) { return (code - font::kFirst) / kFontColumns * font::kGlyphHeight; }

// With the GL context / before it goes.
void MakeFontTexture();
void FreeFontTexture();
GLuint FontTexture();
