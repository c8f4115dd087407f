/*
 * Keeps one texture for each image drawn, under the image's serial, with the trim of each frame
 * beside it. TexturesOf makes the entry on first use; ForgetImage, called when an image is
 * released, or StopImageTextures removes it. Making and freeing both call GL, so the context must
 * be current.
 */
#include "platform/gl/image_textures.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <unordered_map>

#include "platform/gl/batch.h"
#include "platform/gl/texture.h"

namespace {

// Trims are worked out whatever this says, so it can change without textures being made again.
bool trimming = true;
std::unordered_map<uint64_t, ImageTextures> image_textures;   // by image serial

FramePart FrameTrim(const Image& img, int frame) {
    // The box starts inside out, so the first visible pixel sets all four sides. In a 10 x 10
    // frame with one visible pixel at (0, 4) it becomes 0, 4, 1, 5, and with the margin kept
    // inside the frame {0, 3, 2, 6}.
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
            if (img.Pixel(frame, x, y)[3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    if (x1 == 0) return {0, 0, 0, 0};   // nothing to draw
    return {std::max(x0 - 1, 0), std::max(y0 - 1, 0), std::min(x1 + 1, img.width),
            std::min(y1 + 1, img.height)};
}

// An image has gone: its texture goes too, once queued drawing that may use it has been sent.
void ForgetImage(uint64_t serial) {
    auto found = image_textures.find(serial);
    // An image that was never drawn has no entry.
    if (found == image_textures.end()) return;
    FlushBatchUsing(found->second.texture);
    glDeleteTextures(1, &found->second.texture);
    image_textures.erase(found);
}

}  // namespace

void StartImageTextures() {
    SetImageReleaseObserver(ForgetImage);
    // Images in static storage may outlive this file's own statics at exit: stop listening first.
    static bool registered = std::atexit([] { SetImageReleaseObserver(nullptr); }) == 0;
    (void)registered;
}

void StopImageTextures() {
    SetImageReleaseObserver(nullptr);
    for (auto& [serial, made] : image_textures) glDeleteTextures(1, &made.texture);
    image_textures.clear();
}

const ImageTextures& TexturesOf(const Image& img) {
    auto found = image_textures.find(img.serial());
    if (found != image_textures.end()) return found->second;
    int tw = TexWidth(img), th = TexHeight(img);
    std::vector<uint8_t> pixels((size_t)tw * th * 4, 0);
    for (int f = 0; f < img.frames; f++)
        for (int y = 0; y < img.height; y++) {
            const uint8_t* src = img.Pixel(f, 0, y);
            // For 4 x 3 frames the texture is 6 wide and frame 1 starts at row 5, so its first
            // pixel goes to byte (5 * 6 + 1) * 4 = 124. The texels skipped stay zero and form the
            // border.
            uint8_t* dst = &pixels[((size_t)(FrameTop(img, f) + y) * tw + 1) * 4];
            std::copy(src, src + img.width * 4, dst);
        }
    ImageTextures made;
    made.texture = NewTexture(tw, th, GL_RGBA, pixels.data());
    made.trims.resize(img.frames);
    for (int f = 0; f < img.frames; f++) made.trims[f] = FrameTrim(img, f);
    // The reference stays valid while other images are added, until this entry is erased.
    return image_textures.emplace(img.serial(), std::move(made)).first->second;
}

bool ImageTrimming() { return trimming; }

void SetImageTrimming(bool on) { trimming = on; }

size_t ImageTextureCount() { return image_textures.size(); }
