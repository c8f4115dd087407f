#pragma once
// What the display makes from an image: one texture of its frames, and each frame's trim. Kept
// until the image goes or the display closes, so a reopened display never meets a stale name.
#include <cstddef>
#include <vector>

#include "platform/gl/gl.h"
#include "platform/gl/placement.h"
#include "platform/image.h"

struct ImageTextures {
    GLuint texture = 0;
    // Each frame's trim: the part worth drawing, its pixels with alpha > 0 and a one-pixel margin
    // for bilinear sampling, within the frame. Outside it every sample has alpha 0, which neither
    // passes the masked test nor changes a blended pixel, so drawing only this part gives the same
    // picture; for sprites that are mostly empty border it saves most of the rasteriser's work.
    std::vector<FramePart> trims;
};

// With the GL context: listens for images going, so their textures go with them.
void StartImageTextures();
// Before the context goes: every texture is freed.
void StopImageTextures();

// The image's textures, made on first use.
const ImageTextures& TexturesOf(const Image& img);
// Frames go into one texture, stacked, each with a transparent border so bilinear sampling at a
// frame's edge fades out instead of reaching into the next frame: frame f's top-left texel is
// (1, FrameTop(img, f)).
inline int TexWidth(const Image& img) { return img.width + 2; }
inline int TexHeight(const Image& img) { return img.frames * (img.height + 1) + 1; }
inline int FrameTop(const Image& img, int frame) { return 1 + frame * (img.height + 1); }
// Off (tests): images are drawn as whole frames (gl_display.h's UseImageTrimming).
bool ImageTrimming();
void SetImageTrimming(bool on);
// How many images have textures now.
size_t ImageTextureCount();
