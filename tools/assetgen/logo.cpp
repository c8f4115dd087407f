// The group logo: "QUARNELITH" in tall, bevelled chrome letters with a dark outline, as a
// 256-colour palette picture whose index 0 is transparent.
#include "common.h"

#include <algorithm>
#include <functional>

namespace assetgen {

namespace {

constexpr int kW = 320, kH = 67;
constexpr int kSS = 4;                 // supersampling per axis
constexpr int kLetterW = 20, kGap = 2;  // pixels, outline included
constexpr int kLeft = 49, kTop = 4, kLetterH = 61;

struct Pt {
    double x, y;
};

bool insidePoly(const std::vector<Pt>& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

// A rectangle with 45-degree cuts of size c at the corners named in `corners` ("tl tr bl br").
std::vector<Pt> octo(double x0, double y0, double x1, double y1, double c, const char* corners) {
    auto has = [&](const char* k) { return std::string(corners).find(k) != std::string::npos; };
    std::vector<Pt> p;
    if (has("tl")) p.insert(p.end(), {{x0, y0 + c}, {x0 + c, y0}}); else p.push_back({x0, y0});
    if (has("tr")) p.insert(p.end(), {{x1 - c, y0}, {x1, y0 + c}}); else p.push_back({x1, y0});
    if (has("br")) p.insert(p.end(), {{x1, y1 - c}, {x1 - c, y1}}); else p.push_back({x1, y1});
    if (has("bl")) p.insert(p.end(), {{x0 + c, y1}, {x0, y1 - c}}); else p.push_back({x0, y1});
    return p;
}
std::vector<Pt> rect(double x0, double y0, double x1, double y1) { return octo(x0, y0, x1, y1, 0, ""); }

struct Op {
    std::vector<Pt> poly;
    bool fill;  // false clears
};

// Letter shapes in local units: the fill spans x 1..19, y 1..60 so the outline lands on 0..19, 0..60.
std::vector<Op> letter(char ch) {
    const double X0 = 1, X1 = 19, Y0 = 1, Y1 = 60, s = 5.5, b = 6, c = 5;
    const double mt = 27.5, mb = 33.5;  // middle bar
    std::vector<Op> ops;
    auto F = [&](std::vector<Pt> p) { ops.push_back({std::move(p), true}); };
    auto C = [&](std::vector<Pt> p) { ops.push_back({std::move(p), false}); };
    switch (ch) {
        case 'Q':
            F(octo(X0, Y0, X1, Y1, c, "tl tr bl"));
            C(octo(X0 + s, Y0 + b, X1 - s, Y1 - b, 2, "tl tr bl br"));
            F({{7.5, 40}, {13.5, 40}, {X1, 49}, {X1, Y1}, {14.5, Y1}, {14.5, 54}});
            break;
        case 'U':
            F(octo(X0, Y0, X1, Y1, c, "bl br"));
            C(octo(X0 + s, Y0 - 1, X1 - s, Y1 - b, 2, "bl br"));
            break;
        case 'A':
            F(octo(X0, Y0, X1, Y1, c, "tl tr"));
            C(octo(X0 + s, Y0 + b, X1 - s, mt, 2, "tl tr"));
            C(rect(X0 + s, mb, X1 - s, Y1 + 1));
            break;
        case 'R':
            F(octo(X0, Y0, X1, mb, c, "tr br"));
            C(octo(X0 + s, Y0 + b, X1 - s, mt, 2, "tr br"));
            F(rect(X0, mb - 1, X0 + s, Y1));
            F({{7.5, mt}, {13.5, mt}, {X1, 52}, {X1, Y1}, {13.5, Y1}, {13.5, 52}});
            break;
        case 'N':
            F(rect(X0, Y0, X0 + s, Y1));
            F(rect(X1 - s, Y0, X1, Y1));
            F({{X0, Y0}, {X0 + s + 0.5, Y0}, {X1, Y1}, {X1 - s - 0.5, Y1}});
            break;
        case 'E':
            F(rect(X0, Y0, X0 + s, Y1));
            F(octo(X0, Y0, X1, Y0 + b, 2, "tr br"));
            F(octo(X0, mt, X1 - 3, mb, 2, "tr br"));
            F(octo(X0, Y1 - b, X1, Y1, 2, "tr br"));
            break;
        case 'L':
            F(rect(X0, Y0, X0 + s, Y1));
            F(octo(X0, Y1 - b, X1, Y1, 2, "tr br"));
            break;
        case 'I':
            F(rect(7, Y0, 13, Y1));
            F(octo(X0 + 1, Y0, X1 - 1, Y0 + b, 2, "tl tr bl br"));
            F(octo(X0 + 1, Y1 - b, X1 - 1, Y1, 2, "tl tr bl br"));
            break;
        case 'T':
            F(octo(X0, Y0, X1, Y0 + b, 2, "bl br"));
            F(rect(7, Y0, 13, Y1));
            break;
        case 'H':
            F(rect(X0, Y0, X0 + s, Y1));
            F(rect(X1 - s, Y0, X1, Y1));
            F(rect(X0, mt, X1, mb));
            break;
        default: break;
    }
    return ops;
}

// Chrome: a bright sky fading to a dark horizon just below the middle, then the ground rising again.
double chrome(double t) {
    if (t < 0.56) return lerp(0.98, 0.42, std::pow(t / 0.56, 1.3));
    return lerp(0.16, 0.72, std::pow((t - 0.56) / 0.44, 0.8));
}

}  // namespace

bool makeLogo(const std::string& path) {
    const int W = kW * kSS, H = kH * kSS;
    std::vector<uint8_t> mask(size_t(W) * H, 0);
    const char* name = "QUARNELITH";
    for (int i = 0; name[i]; ++i) {
        const double ox = kLeft + i * (kLetterW + kGap), oy = kTop;
        for (const Op& op : letter(name[i])) {
            for (int y = kTop * kSS; y < (kTop + kLetterH) * kSS; ++y)
                for (int x = int(ox * kSS); x < int((ox + kLetterW) * kSS); ++x) {
                    double lx = (x + 0.5) / kSS - ox, ly = (y + 0.5) / kSS - oy;
                    if (insidePoly(op.poly, lx, ly)) mask[size_t(y) * W + x] = op.fill;
                }
        }
    }
    // Distance (in supersamples) to the nearest empty sample, up to the bevel width, with the
    // direction toward it: that gives the bevel's slope.
    const int bevel = 2 * kSS + 1;
    std::vector<double> value(size_t(W) * H, 0);
    const double lx = -0.6, ly = -0.8;  // light from the top-left, in the picture plane
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!mask[size_t(y) * W + x]) continue;
            double best = bevel, dx = 0, dy = 0;
            for (int j = -bevel; j <= bevel; ++j)
                for (int i = -bevel; i <= bevel; ++i) {
                    int xx = x + i, yy = y + j;
                    bool empty = xx < 0 || yy < 0 || xx >= W || yy >= H || !mask[size_t(yy) * W + xx];
                    if (!empty) continue;
                    double d = std::sqrt(double(i * i + j * j));
                    if (d < best) best = d, dx = i / d, dy = j / d;
                }
            double t = ((y + 0.5) / kSS - kTop - 1) / (kLetterH - 2);
            double v = chrome(clamp01(t));
            if (best < bevel) {
                // On the bevel: faces turned toward the light are bright, the others dark.
                double facing = -(dx * lx + dy * ly);  // outward normal against the light
                double k = 1.0 - best / bevel;
                v = lerp(v, clamp01(0.5 + 0.55 * facing), 0.35 + 0.55 * k);
            } else {
                // A faint brushed streak across the faces.
                v += 0.05 * valueNoise((x + 0.5) / kSS * 0.08, (y + 0.5) / kSS * 0.9, 0x10601u);
            }
            value[size_t(y) * W + x] = clamp01(v);
        }

    std::vector<uint8_t> idx(size_t(kW) * kH, 0);
    std::vector<uint8_t> opaque(size_t(kW) * kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int n = 0;
            double sum = 0;
            for (int j = 0; j < kSS; ++j)
                for (int i = 0; i < kSS; ++i) {
                    size_t k = size_t(y * kSS + j) * W + (x * kSS + i);
                    if (mask[k]) ++n, sum += value[k];
                }
            if (n * 2 >= kSS * kSS) {
                opaque[size_t(y) * kW + x] = 1;
                idx[size_t(y) * kW + x] = uint8_t(2 + std::lround(sum / n * 253));
            }
        }
    // Dark outline around the lettering, kept inside each letter's box.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (opaque[size_t(y) * kW + x]) continue;
            int rel = x - kLeft;
            if (rel < 0 || rel >= 10 * (kLetterW + kGap) || rel % (kLetterW + kGap) >= kLetterW) continue;
            bool near = false;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    int xx = x + i, yy = y + j;
                    if (xx >= 0 && yy >= 0 && xx < kW && yy < kH && opaque[size_t(yy) * kW + xx]) near = true;
                }
            if (near) idx[size_t(y) * kW + x] = 1;
        }
    // Index 0 transparent; 1 the outline; 2..255 a ramp of cool greys.
    std::vector<RGBA> pal(256);
    pal[1] = RGBA{8, 10, 16, 255};
    for (int i = 2; i < 256; ++i) {
        double v = (i - 2) / 253.0;
        double g = 18 + 237 * v;
        pal[i] = RGBA{to8(g * 0.93), to8(g * 0.97), to8(std::min(255.0, g * 1.02 + 8)), 255};
    }
    return writePngPalette(path, kW, kH, 8, idx, pal, {0});
}

}  // namespace assetgen
