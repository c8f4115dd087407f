// The program's icon: our ship, drawn large and climbing to the top-right with its engine lit and two
// shots ahead of it, a rock behind, on a dark rounded square with a few stars. Every size is drawn
// from the same shapes (not scaled from another size), each pixel averaged over 8 x 8 samples.
#include "common.h"

#include <algorithm>

namespace assetgen {

namespace {

// Shapes in unit space: (0, 0) the icon's top-left corner, (1, 1) its bottom-right.
constexpr double kInset = 0.03;        // the square leaves this margin on each side
constexpr double kCorner = 0.19;       // its corner radius
constexpr double kShipAngle = -45.0;   // degrees; the ship sprite points along +x
constexpr double kShipLength = 0.74;   // the sprite's 32 pixels, in units
constexpr double kShipX = 0.46, kShipY = 0.54;

struct Colour {
    double r = 0, g = 0, b = 0, a = 0;   // straight alpha, channels 0..255
};

// Paints `top` over `under`.
Colour Over(const Colour& under, const Colour& top) {
    double a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Signed distance to the rounded square's edge, negative inside.
double SquareDistance(double x, double y) {
    const double half = 0.5 - kInset - kCorner;
    double dx = std::max(std::fabs(x - 0.5) - half, 0.0), dy = std::max(std::fabs(y - 0.5) - half, 0.0);
    double outside = std::sqrt(dx * dx + dy * dy);
    double inside = std::min(std::max(std::fabs(x - 0.5) - half, std::fabs(y - 0.5) - half), 0.0);
    return outside + inside - kCorner;
}

// A sprite pixel, nearest sample; transparent outside.
RGBA SpritePixel(const ImageRGBA& img, int x0, int y0, int w, int h, double u, double v) {
    int x = int(std::floor(u)), y = int(std::floor(v));
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    return img.at(x0 + x, y0 + y);
}

struct Star {
    double x, y, r, bright;
};

class IconPainter {
public:
    IconPainter() : ship_(drawPlayer()), rocks_(drawAsteroids()) {
        Rng rng(0x1C0Au);
        while (stars_.size() < 18) {
            Star s{rng.range(0.1, 0.9), rng.range(0.1, 0.9), rng.range(0.006, 0.013), rng.range(0.45, 1.0)};
            // Keep them off the ship's path so it reads at small sizes.
            if (std::fabs((s.x - kShipX) + (s.y - kShipY)) < 0.22) continue;
            stars_.push_back(s);
        }
    }

    Colour Sample(double x, double y) const {
        double edge = SquareDistance(x, y);
        if (edge > 0) return {};
        // Night blue, lighter toward the top-left, a thin teal rim.
        double glow = std::exp(-((x - 0.3) * (x - 0.3) + (y - 0.25) * (y - 0.25)) / 0.18);
        Colour c{lerp(5, 22, glow), lerp(7, 34, glow), lerp(20, 70, glow), 1};
        if (edge > -0.022) c = Colour{30, 110, 125, 1};
        else if (edge > -0.032) c = Colour{10, 40, 60, 1};
        for (const Star& s : stars_) {
            double d = std::hypot(x - s.x, y - s.y) / s.r;
            if (d < 1) c = Over(c, Colour{235, 240, 255, s.bright * (1 - d * d)});
        }
        c = Over(c, Rock(x, y));
        c = Over(c, Flame(x, y));
        c = Over(c, Ship(x, y));
        c = Over(c, Shot(x, y, 0.785, 0.215));
        c = Over(c, Shot(x, y, 0.855, 0.145));
        return c;
    }

private:
    ImageRGBA ship_, rocks_;
    std::vector<Star> stars_;

    // The ship frame: (u, v) in sprite pixels, u along the ship, v across it.
    void ToShip(double x, double y, double& u, double& v) const {
        const double a = -kShipAngle * kPi / 180, scale = 32 / kShipLength;
        double dx = x - kShipX, dy = y - kShipY;
        u = (dx * std::cos(a) - dy * std::sin(a)) * scale + 16;
        v = (dx * std::sin(a) + dy * std::cos(a)) * scale + 16;
    }

    Colour Ship(double x, double y) const {
        double u, v;
        ToShip(x, y, u, v);
        RGBA p = SpritePixel(ship_, 0, 0, 32, 32, u, v);
        return {double(p.r), double(p.g), double(p.b), p.a / 255.0};
    }

    // Exhaust behind the engine bell: white-hot core fading through orange.
    Colour Flame(double x, double y) const {
        double u, v;
        ToShip(x, y, u, v);
        if (u > 1) return {};
        double along = (1 - u) / 9.0, across = std::fabs(v - 16) / (2.6 * (1 - along * 0.6));
        double d = along * along + across * across;
        if (along < 0 || d >= 1) return {};
        double heat = 1 - std::sqrt(d);
        return {255, lerp(110, 245, heat), lerp(20, 200, heat * heat), std::min(1.0, heat * 1.6)};
    }

    // A shot ahead of the nose, the blue of the ship's bullets.
    Colour Shot(double x, double y, double cx, double cy) const {
        double d = std::hypot(x - cx, y - cy) / 0.03;
        if (d >= 1) return {};
        return {lerp(255, 40, d), lerp(255, 110, d), 255, d < 0.6 ? 1.0 : (1 - d) / 0.4};
    }

    // The large rock, partly out of the square at the bottom-right.
    Colour Rock(double x, double y) const {
        const double size = 0.42, x0 = 0.62, y0 = 0.62;
        RGBA p = SpritePixel(rocks_, 0, 0, 64, 64, (x - x0) / size * 64, (y - y0) / size * 64);
        return {p.r * 0.8, p.g * 0.78, p.b * 0.74, p.a / 255.0};
    }
};

}  // namespace

bool makeIcon(const std::string& path, int size) {
    static const IconPainter painter;
    const int n = 8;
    ImageRGBA img(size, size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;   // premultiplied sums
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    Colour c = painter.Sample((px + (i + 0.5) / n) / size, (py + (j + 0.5) / n) / size);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            if (a <= 0) continue;
            img.at(px, py) = RGBA{to8(r / a), to8(g / a), to8(b / a), to8(255 * a / (n * n))};
        }
    return writePngRGBA(path, img);
}

}  // namespace assetgen
