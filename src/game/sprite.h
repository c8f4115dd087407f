#pragma once
// What the game's types share about their sprites: loading an image with its handle at the centre,
// the screen wrap and the pixel-exact hit test at truncated positions.
#include <string>

#include "platform/platform.h"

// Loads `img` from the store on first use and centres its handle; later calls keep it.
inline void LoadCentred(ImageRef& img, const std::string& name) {
    if (img) return;
    img = LoadImage(name);
    if (img) MidHandle(*img);
}

inline int SpriteWidth(const ImageRef& img) { return img ? ImageWidth(*img) : 0; }

// The vertical bounds use the display width, not its height: whatever leaves the bottom edge stays
// out of sight for a while before it reappears at the top.
inline void WrapAround(float& x, float& y, int w) {
    const int W = DisplayWidth();
    if (x > W + w) x = (float)-w;
    if (x < -w) x = (float)(W + w);
    if (y > W - w) y = (float)-w;
    if (y < -w) y = (float)(W - w);
}

// Both sprites placed by their handles at their positions truncated toward zero, scale 1.
inline bool SpritesOverlap(const ImageRef& a, int a_frame, float ax, float ay, float a_rotation,
                           const ImageRef& b, int b_frame, float bx, float by, float b_rotation) {
    if (!a || !b) return false;
    return ImagesOverlap(Placed{a.get(), (int)ax, (int)ay, a_frame, a_rotation},
                         Placed{b.get(), (int)bx, (int)by, b_frame, b_rotation});
}
