// The pixel-exact overlap test of two placed images.
//
// Sampling matches the drawing layer with nearest sampling: screen pixel (px, py) is covered by
// image pixel (u, v) = floor(handle + inverse scale(inverse rotate(centre - position))), with
// centre (px + 0.5, py + 0.5), when (u, v) lies inside the frame. Opaque means alpha >= 128.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/maths/maths.h"
#include "platform/image.h"

namespace {

struct Mapping {
    const uint8_t* alpha;   // alpha byte of pixel (0, 0) of the frame; stride 4
    int w;                  // the frame's width, the rows' stride
    int u0i, v0i, u1i, v1i;   // the part sampled: u in [u0i, u1i), v in [v0i, v1i)
    // u = u0 + ux * px + uy * py, v likewise, for pixel centres px + 0.5, py + 0.5.
    double u0, ux, uy, v0, vx, vy;
    int x0, y0, x1, y1;     // screen pixels that may be covered, inclusive
};

// Screen radius around the handle that the frame can reach: a cheap reject that needs no sine.
double Reach(const Placed& p) {
    const Image& img = *p.img;
    double dx = std::max<double>(std::fabs(p.img->handle_x), std::fabs(img.width - img.handle_x));
    double dy = std::max<double>(std::fabs(p.img->handle_y), std::fabs(img.height - img.handle_y));
    double s = std::max(std::fabs((double)p.scale_x), std::fabs((double)p.scale_y));
    return std::sqrt(dx * dx + dy * dy) * s + 1.0;
}

bool Usable(const Placed& p) {
    const Image* img = p.img;
    return img && img->width > 0 && img->height > 0 && p.frame >= 0 && p.frame < img->frames &&
           img->rgba.size() >= (size_t)img->width * img->height * img->frames * 4 && p.scale_x != 0 &&
           p.scale_y != 0 && std::isfinite(p.scale_x) && std::isfinite(p.scale_y) &&
           std::isfinite(p.rotation);
}

void Map(const Placed& p, Mapping* m) {
    const Image& img = *p.img;
    double s, c;
    maths::SinCosDegrees(p.rotation, &s, &c);
    double sx = p.scale_x, sy = p.scale_y, hx = img.handle_x, hy = img.handle_y;
    // Forward: screen = pos + R * S * (image - handle), R turning +x towards +y (clockwise on screen).
    // Inverse: image = handle + S^-1 * R^-1 * (screen - pos).
    m->ux = c / sx; m->uy = s / sx;
    m->vx = -s / sy; m->vy = c / sy;
    double cx = 0.5 - p.x, cy = 0.5 - p.y;   // centre offset of pixel (0, 0) from the position
    m->u0 = hx + m->ux * cx + m->uy * cy;
    m->v0 = hy + m->vx * cx + m->vy * cy;
    m->w = img.width;
    m->alpha = img.rgba.data() + (size_t)p.frame * img.width * img.height * 4 + 3;
    m->u0i = 0, m->v0i = 0, m->u1i = img.width, m->v1i = img.height;
    if (p.opaque_x1 >= p.opaque_x0) {
        m->u0i = std::clamp(p.opaque_x0, 0, img.width);
        m->u1i = std::clamp(p.opaque_x1 + 1, m->u0i, img.width);
        m->v0i = std::clamp(p.opaque_y0, 0, img.height);
        m->v1i = std::clamp(p.opaque_y1 + 1, m->v0i, img.height);
    }

    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    const double u0 = m->u0i, u1 = m->u1i, v0 = m->v0i, v1 = m->v1i;
    const double corners[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (const auto& k : corners) {
        double ix = (k[0] - hx) * sx, iy = (k[1] - hy) * sy;
        double X = p.x + c * ix - s * iy, Y = p.y + s * ix + c * iy;
        minx = std::min(minx, X); maxx = std::max(maxx, X);
        miny = std::min(miny, Y); maxy = std::max(maxy, Y);
    }
    // Pixel centres inside the box, widened by one so rounding never loses an edge pixel; the
    // per-pixel bounds check decides.
    // Clamped so that absurd scales cannot overflow the integer box.
    const double lim = 1 << 24;
    minx = std::clamp(minx, -lim, lim); maxx = std::clamp(maxx, -lim, lim);
    miny = std::clamp(miny, -lim, lim); maxy = std::clamp(maxy, -lim, lim);
    m->x0 = (int)std::floor(minx - 0.5) - 1; m->x1 = (int)std::ceil(maxx - 0.5) + 1;
    m->y0 = (int)std::floor(miny - 0.5) - 1; m->y1 = (int)std::ceil(maxy - 0.5) + 1;
}

// For whole numbers lo and hi, floor(u) lies in [lo, hi) exactly when u does, so the bounds test
// needs no floor.
inline bool OpaqueAt(const Mapping& m, double u, double v) {
    if (!(u >= m.u0i && v >= m.v0i && u < m.u1i && v < m.v1i)) return false;
    return m.alpha[((size_t)(int)v * m.w + (int)u) * 4] >= 128;
}

// Narrows [*lo, *hi] to the px where f0 + k * px can lie in [from, to), give or take one pixel of
// rounding (the per-pixel test stays exact).
inline void Clip(double f0, double k, int from, int to, int* lo, int* hi) {
    if (k == 0) {
        if (!(f0 >= from && f0 < to)) *hi = *lo - 1;
        return;
    }
    double a = (from - f0) / k, b = (to - f0) / k;
    if (a > b) std::swap(a, b);
    if (a - 1 > *lo) *lo = a - 1 > *hi ? *hi + 1 : (int)(a - 1);
    if (b + 1 < *hi) *hi = b + 1 < *lo ? *lo - 1 : (int)(b + 1);
}

}  // namespace

bool ImagesOverlap(const Placed& a, const Placed& b) {
    if (!Usable(a) || !Usable(b)) return false;
    double reach = Reach(a) + Reach(b);
    double dx = (double)a.x - b.x, dy = (double)a.y - b.y;
    if (std::fabs(dx) > reach || std::fabs(dy) > reach) return false;

    Mapping ma, mb;
    Map(a, &ma);
    Map(b, &mb);
    int x0 = std::max(ma.x0, mb.x0), x1 = std::min(ma.x1, mb.x1);
    int y0 = std::max(ma.y0, mb.y0), y1 = std::min(ma.y1, mb.y1);
    if (x0 > x1 || y0 > y1) return false;

    for (int py = y0; py <= y1; ++py) {
        double ua = ma.u0 + ma.uy * py, va = ma.v0 + ma.vy * py;
        double ub = mb.u0 + mb.uy * py, vb = mb.v0 + mb.vy * py;
        // Only the stretch of the row that lies inside both frames.
        int lo = x0, hi = x1;
        Clip(ua, ma.ux, ma.u0i, ma.u1i, &lo, &hi);
        Clip(va, ma.vx, ma.v0i, ma.v1i, &lo, &hi);
        Clip(ub, mb.ux, mb.u0i, mb.u1i, &lo, &hi);
        Clip(vb, mb.vx, mb.v0i, mb.v1i, &lo, &hi);
        for (int px = lo; px <= hi; ++px) {
            if (OpaqueAt(ma, ua + ma.ux * px, va + ma.vx * px) && OpaqueAt(mb, ub + mb.ux * px, vb + mb.vx * px))
                return true;
        }
    }
    return false;
}
