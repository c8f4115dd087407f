#include "platform/gl/sampled_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/gl/batch.h"
#include "platform/gl/draw_state.h"

namespace {

// A multiple of `unit` nearest to v.
double OnGrid(double v, double unit) { return std::nearbyint(v / unit) * unit; }

// Packs two whole numbers below 4096 into one float, exactly.
float Pack(int hi, int lo) { return (float)(hi * 4096 + lo); }
bool Packable(int v) { return v >= 0 && v < 4096; }

// The corners' bounding box, in whole pixels.
struct Box {
    double x0, y0, x1, y1;
};
Box BoxAround(const float* px, const float* py) {
    return {std::floor((double)std::min({px[0], px[1], px[2], px[3]})), std::floor((double)std::min({py[0], py[1], py[2], py[3]})),
            std::ceil((double)std::max({px[0], px[1], px[2], px[3]})), std::ceil((double)std::max({py[0], py[1], py[2], py[3]}))};
}

}  // namespace

bool SampledRect(float x, float y, float fx0, float fy0, int fw, int fh, const FramePart& part, int ax, int ay) {
    const DrawState& state = CurrentDrawState();
    if (!SampledRuns() || !Packable(ax) || !Packable(ay) || !Packable(fw) || !Packable(fh)) return false;
    if (state.scale_x == 0 || state.scale_y == 0) return true;   // nothing to draw
    float px[4], py[4];
    PlaceRect(x, y, fx0, fy0, (float)fw, (float)fh, px, py);
    const Box frame = BoxAround(px, py);
    PlaceRect(x, y, fx0 + part.x0, fy0 + part.y0, (float)(part.x1 - part.x0), (float)(part.y1 - part.y0), px, py);
    // The pixels whose centres could lie on the part, within the frame.
    Box box = BoxAround(px, py);
    box.x0 = std::max(box.x0, 0.0), box.y0 = std::max(box.y0, 0.0);
    box.x1 = std::min(box.x1, (double)kDisplayWidth), box.y1 = std::min(box.y1, (double)kDisplayHeight);
    if (!(box.x1 > box.x0 && box.y1 > box.y0)) return true;
    const float qx[4] = {(float)box.x0, (float)box.x1, (float)box.x1, (float)box.x0};
    const float qy[4] = {(float)box.y0, (float)box.y0, (float)box.y1, (float)box.y1};
    if (!InClip(qx, qy)) return true;
    // Screen to local: turn back, then unscale; then from the frame's corner.
    float sn, cs;
    SinCos(state.rotation, sn, cs);
    double a = cs / (double)state.scale_x, b = sn / (double)state.scale_x;
    double c = -sn / (double)state.scale_y, d = cs / (double)state.scale_y;
    // The grid: every term and partial sum, for any pixel near the frame, below 2^24 of its steps.
    const double reach = fw + fh + 2 + (std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d)) *
                                           (std::max(frame.x1 - frame.x0, frame.y1 - frame.y0) + 2);
    const double unit = std::ldexp(1.0, (int)std::ceil(std::log2(4 * reach)) - 24);
    a = OnGrid(a, 2 * unit), b = OnGrid(b, 2 * unit), c = OnGrid(c, 2 * unit), d = OnGrid(d, 2 * unit);
    // The map at the handle's pixel, then moved to the box's by whole pixels: exact.
    const double hx = std::floor(x), hy = std::floor(y);
    const double ex = OnGrid(a * (hx - x) + b * (hy - y) - fx0, unit) + a * (box.x0 - hx) + b * (box.y0 - hy);
    const double ey = OnGrid(c * (hx - x) + d * (hy - y) - fy0, unit) + c * (box.x0 - hx) + d * (box.y0 - hy);
    SampledVertex v{0, 0, (float)ex, (float)ey, (float)a, (float)b, (float)c, (float)d,
                    Pack((int)box.x0, (int)box.y0), Pack(ax, ay), Pack(part.x0, part.x1), Pack(part.y0, part.y1),
                    state.r, state.g, state.b, state.a};
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int i : corners) {
        v.x = qx[i];
        v.y = qy[i];
        PushSampled(v);
    }
    return true;
}
