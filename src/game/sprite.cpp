#include "game/sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

struct Cached {
    std::weak_ptr<Image> image;   // expired when the image is gone: its address may be reused
    const Image* raw = nullptr;
    std::vector<SpriteExtent> frames;
};

std::vector<SpriteExtent> Measure(const Image& img) {
    std::vector<SpriteExtent> out(img.frames);
    if ((size_t)img.width * img.height * img.frames * 4 > img.rgba.size()) return out;
    for (int f = 0; f < img.frames; ++f) {
        int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.Opaque(f, x, y)) {
                    x0 = std::min(x0, x); x1 = std::max(x1, x);
                    y0 = std::min(y0, y); y1 = std::max(y1, y);
                }
        if (x1 < 0) continue;
        SpriteExtent& e = out[f];
        const double mx = (x0 + x1 + 1) * 0.5, my = (y0 + y1 + 1) * 0.5;
        double reach2 = 0, radius2 = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (!img.Opaque(f, x, y)) continue;
                for (int k = 0; k < 4; ++k) {   // the pixel's far corners decide
                    const double px = x + (k & 1), py = y + (k >> 1);
                    const double hx = px - img.handle_x, hy = py - img.handle_y;
                    const double mx2 = px - mx, my2 = py - my;
                    reach2 = std::max(reach2, hx * hx + hy * hy);
                    radius2 = std::max(radius2, mx2 * mx2 + my2 * my2);
                }
            }
        e.reach = std::sqrt(reach2);
        e.x0 = x0, e.y0 = y0, e.x1 = x1, e.y1 = y1;
        e.cx = mx - img.handle_x;
        e.cy = my - img.handle_y;
        e.radius = std::sqrt(radius2);
    }
    return out;
}

}  // namespace

const SpriteExtent& ExtentOf(const ImageRef& img, int frame) {
    static const SpriteExtent kNone;
    static std::deque<Cached> cache;   // entries stay where they are
    static Cached* last = nullptr;   // the rocks of a walk ask for the same image in a row
    Cached* c = last && last->raw == img.get() ? last : nullptr;
    for (size_t i = 0; !c && i < cache.size(); ++i)
        if (cache[i].raw == img.get()) c = &cache[i];
    if (!c) {
        // The slot of a released image is reused, so the cache holds no more than what lives.
        for (size_t i = 0; !c && i < cache.size(); ++i)
            if (cache[i].image.expired()) c = &cache[i];
        if (!c) c = &cache.emplace_back();
        c->raw = img.get();
    }
    if (c->image.expired()) {   // a fresh entry, or a new image at the address of a released one
        c->image = img;
        c->frames = Measure(*img);
    }
    last = c;
    return frame >= 0 && frame < (int)c->frames.size() ? c->frames[frame] : kNone;
}

void SpriteAt::Middle(double* mx, double* my) const {
    if (!middle_known_) {
        const double s = Sin(placed_.rotation), c = Cos(placed_.rotation);
        middle_x_ = placed_.x + c * extent_->cx - s * extent_->cy;
        middle_y_ = placed_.y + s * extent_->cx + c * extent_->cy;
        middle_known_ = true;
    }
    *mx = middle_x_;
    *my = middle_y_;
}

bool SpriteAt::Overlaps(const SpriteAt& o) const {
    if (!extent_ || !o.extent_ || extent_->reach < 0 || o.extent_->reach < 0) return false;
    // A pixel of slack on each test, for the rounding of the sampling.
    const double dx = (double)placed_.x - o.placed_.x, dy = (double)placed_.y - o.placed_.y;
    const double reach = extent_->reach + o.extent_->reach + 1.0;
    if (dx * dx + dy * dy > reach * reach) return false;
    double ax, ay, bx, by;
    Middle(&ax, &ay);
    o.Middle(&bx, &by);
    const double radius = extent_->radius + o.extent_->radius + 1.0;
    if ((ax - bx) * (ax - bx) + (ay - by) * (ay - by) > radius * radius) return false;
    return ImagesOverlap(placed_, o.placed_);
}
