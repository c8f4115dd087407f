#pragma once
// Oval shapes, each a mask of its covered pixels in one atlas texture, so a small oval is one quad.
#include <vector>

#include "platform/gl/gl.h"

constexpr int kOvalAtlasSize = 256;
constexpr int kOvalMaxMask = 64;   // larger ovals are drawn as spans

struct OvalCell {
    int x, y;
};

// The atlas cell holding the mask of `shape` (box width, height, then each row's first and last
// covered column), made on first use; null when the atlas is full.
const OvalCell* OvalMask(const std::vector<int>& shape);
GLuint OvalAtlasTexture();   // 0 until the first mask
// Before the context goes: the atlas and every cell in it go.
void FreeOvalAtlas();
