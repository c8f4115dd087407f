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

// Where the opaque pixels of one frame lie, relative to the handle: within `reach` of it, and within
// `radius` of (cx, cy), the middle of their bounding box. Rotation turns about the handle and keeps
// distances, so sprites whose circles lie further apart than the sum of their radii cannot share a
// covered pixel: most pairs of a busy frame are settled by that without sampling a pixel.
struct SpriteExtent {
    double reach = -1;   // -1: no opaque pixel
    double cx = 0, cy = 0, radius = -1;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;   // the opaque pixels' box in the frame, inclusive
};
// Measured on first use and kept while the image lives. The handle is taken as it is then: the
// game's images keep the handle that is set when they are loaded.
const SpriteExtent& ExtentOf(const ImageRef& img, int frame);

// A sprite placed for the hit test: its handle at (x, y) truncated toward zero, turned by
// `rotation`, scale 1.
class SpriteAt {
public:
    SpriteAt(const ImageRef& img, int frame, float x, float y, float rotation)
        : placed_{img.get(), (int)x, (int)y, frame, rotation},
          extent_(img ? &ExtentOf(img, frame) : nullptr) {
        if (extent_) {   // the pixel test samples only where opaque pixels lie
            placed_.opaque_x0 = extent_->x0, placed_.opaque_y0 = extent_->y0;
            placed_.opaque_x1 = extent_->x1, placed_.opaque_y1 = extent_->y1;
        }
    }
    // The image overlap test, with the cheap rejections first.
    bool Overlaps(const SpriteAt& other) const;
    // The handle as the test takes it, and how far from it an opaque pixel can lie (-1: none).
    int x() const { return placed_.x; }
    int y() const { return placed_.y; }
    double reach() const { return extent_ ? extent_->reach : -1; }

private:
    void Middle(double* mx, double* my) const;
    Placed placed_;
    const SpriteExtent* extent_;
    // The opaque box's middle on screen, worked out on first need: a rock kept by the grid is
    // asked by many bullets.
    mutable bool middle_known_ = false;
    mutable double middle_x_ = 0, middle_y_ = 0;
};
