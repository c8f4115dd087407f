#pragma once
// Images: decoded pictures and strips of equal frames, loaded from the embedded-file store.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Image {
    int width = 0;          // of one frame, pixels
    int height = 0;         // of one frame, pixels
    int frames = 0;
    float handle_x = 0;     // the point placed on the drawing position; rotation and scale turn about it
    float handle_y = 0;
    bool filtered = true;   // bilinear sampling when drawn rotated or scaled
    // RGBA, 8 bits per channel, frames stacked top to bottom: frame k is rows k*height .. k*height+height-1.
    std::vector<uint8_t> rgba;

    // Every image, copies included, has a serial of its own that no later image reuses, so a
    // cache keyed by it can never hand one image's data to another.
    Image();
    Image(const Image& other);
    Image& operator=(const Image& other);
    ~Image();
    uint64_t serial() const { return serial_; }

    const uint8_t* Pixel(int frame, int x, int y) const {
        return &rgba[((size_t)(frame * height + y) * width + x) * 4];
    }
    bool Opaque(int frame, int x, int y) const { return Pixel(frame, x, y)[3] >= 128; }

private:
    uint64_t serial_;
};
using ImageRef = std::shared_ptr<Image>;   // null: no image

// Called with an image's serial as the image is destroyed, so that whoever keeps something made
// from it (a display's textures) can let it go. One observer; null removes it.
void SetImageReleaseObserver(void (*observer)(uint64_t serial));

// Default image flags: masked (black becomes transparent in pictures without alpha) and filtered.
enum ImageFlags : int { kImageMasked = 1, kImageFiltered = 2, kImageDefault = kImageMasked | kImageFiltered };

// Loads a single-frame image by its exact store name. Handle at (0, 0). Null on any failure.
ImageRef LoadImage(const std::string& name, int flags = kImageDefault);
// Cuts cells of cell_w x cell_h, numbered left to right then top to bottom, taking `count`
// cells from `first`. Null when the picture holds too few cells or cannot be decoded.
ImageRef LoadAnimImage(const std::string& name, int cell_w, int cell_h, int first, int count,
                       int flags = kImageDefault);
// Decodes PNG bytes to an image of one frame (before masking). Null on bad data.
ImageRef DecodePng(const uint8_t* data, size_t size);
// Moves the handle to (width * 0.5, height * 0.5).
void MidHandle(Image& img);
int ImageWidth(const Image& img);
int ImageHeight(const Image& img);

// One image as placed for the overlap test: handle on (x, y), rotated (degrees, clockwise on
// screen) and scaled about it.
struct Placed {
    const Image* img;
    int x, y;
    int frame = 0;
    float rotation = 0;
    float scale_x = 1, scale_y = 1;
    // Where the frame's opaque pixels lie, if the caller knows: columns opaque_x0..opaque_x1 and
    // rows opaque_y0..opaque_y1 of the frame. Only that part is sampled (a bullet's dot, not the
    // whole of its frame); opaque_x1 < opaque_x0: not known, the whole frame.
    int opaque_x0 = 0, opaque_y0 = 0, opaque_x1 = -1, opaque_y1 = -1;
};
// True when some screen pixel is covered by an opaque pixel (alpha >= 128) of both images, each
// sampled as the drawing layer would draw it.
bool ImagesOverlap(const Placed& a, const Placed& b);
