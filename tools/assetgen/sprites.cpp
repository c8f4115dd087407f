// The game sprites: three rocks, the ship, the saucer and the two kinds of bullet.
#include "common.h"

#include <algorithm>

namespace assetgen {

namespace {

struct Vec3 {
    double x, y, z;
};
Vec3 normalize(Vec3 v) {
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Light from the top-left, slightly in front of the screen (y grows downward).
const Vec3 kLight = normalize({-1.0, -1.1, 1.2});

// ---- Rocks ----------------------------------------------------------------------------------------

struct Crater {
    double x, y, r, depth;  // in the rock's unit space
};

struct Rock {
    // Box of opaque pixels within the cell, inclusive.
    int bx0, by0, bx1, by1;
    uint32_t seed;
    double harm[13], phase[13];
    double minX, maxX, minY, maxY;  // extent of the outline in unit space
    std::vector<Crater> craters;

    double radius(double th) const {
        double r = 1.0;
        for (int k = 2; k < 13; ++k) r += harm[k] * std::cos(k * th + phase[k]);
        return r;
    }

    Rock(int x0, int y0, int x1, int y1, uint32_t s, int nCraters, double roughness, double craterSize)
        : bx0(x0), by0(y0), bx1(x1), by1(y1), seed(s) {
        Rng rng(s);
        for (int k = 0; k < 13; ++k) {
            harm[k] = k < 2 ? 0 : roughness * rng.range(0.4, 1.0) / std::pow(double(k), 1.35);
            phase[k] = rng.range(0, 2 * kPi);
        }
        minX = minY = 1e9;
        maxX = maxY = -1e9;
        for (int i = 0; i < 3600; ++i) {
            double th = i * 2 * kPi / 3600, r = radius(th);
            minX = std::min(minX, r * std::cos(th));
            maxX = std::max(maxX, r * std::cos(th));
            minY = std::min(minY, r * std::sin(th));
            maxY = std::max(maxY, r * std::sin(th));
        }
        // Craters spread over the face without piling onto each other.
        for (int tries = 0; int(craters.size()) < nCraters && tries < 400; ++tries) {
            double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.uniform()) * 0.72;
            double r = rng.range(0.09, 0.19) * craterSize * (craters.empty() ? 1.6 : 1.0);
            Crater c{d * std::cos(a), d * std::sin(a), r, rng.range(0.12, 0.2) * r / 0.15};
            bool clear = true;
            for (const Crater& o : craters)
                if (std::hypot(c.x - o.x, c.y - o.y) < (c.r + o.r) * 1.05) clear = false;
            if (clear) craters.push_back(c);
        }
    }

    // Pixel position (cell coordinates) to unit space.
    void toUnit(double px, double py, double& ux, double& uy) const {
        ux = minX + (px - bx0) / double(bx1 + 1 - bx0) * (maxX - minX);
        uy = minY + (py - by0) / double(by1 + 1 - by0) * (maxY - minY);
    }
    double pixelScale() const { return double(bx1 + 1 - bx0) / (maxX - minX); }

    // Surface height (unit space) of the rock at a unit-space point; negative outside.
    double height(double ux, double uy) const {
        double rho = std::sqrt(ux * ux + uy * uy), th = std::atan2(uy, ux);
        double d = rho / radius(th);
        double h = std::pow(std::max(0.0, 1.0 - d * d), 0.6) * 0.8;
        h += 0.045 * fbm(ux * 3.1 + 7, uy * 3.1 + 3, seed, 4);
        for (const Crater& c : craters) {
            double q = std::hypot(ux - c.x, uy - c.y) / c.r;
            if (q < 1.0)
                h -= c.depth * (1.0 - q * q);
            else if (q < 1.6)
                h += c.depth * 0.3 * std::pow(std::sin((q - 1.0) / 0.6 * kPi), 2) * (1.6 - q) / 0.6;
        }
        return h;
    }

    // Grey level 0..1 and coverage 0..1 at a pixel-space point.
    void shade(double px, double py, double& grey, double& cover) const {
        double ux, uy;
        toUnit(px, py, ux, uy);
        double rho = std::sqrt(ux * ux + uy * uy), th = std::atan2(uy, ux);
        double edgePx = (radius(th) - rho) * pixelScale();
        cover = smoothstep(-0.9, 1.1, edgePx);
        if (cover <= 0) {
            grey = 0;
            return;
        }
        // Normal from the height field, heights expressed in pixels.
        const double e = 0.35, s = pixelScale();
        double u0x, u0y, u1x, u1y, v0x, v0y, v1x, v1y;
        toUnit(px - e, py, u0x, u0y);
        toUnit(px + e, py, u1x, u1y);
        toUnit(px, py - e, v0x, v0y);
        toUnit(px, py + e, v1x, v1y);
        double dhx = (height(u1x, u1y) - height(u0x, u0y)) * s / (2 * e);
        double dhy = (height(v1x, v1y) - height(v0x, v0y)) * s / (2 * e);
        Vec3 n = normalize({-dhx, -dhy, 1.0});
        double diffuse = std::max(0.0, dot(n, kLight));
        double albedo = 0.74 + 0.16 * fbm(ux * 5 + 11, uy * 5 + 2, seed + 17, 4);
        for (const Crater& c : craters)  // crater floors are a little darker
            if (std::hypot(ux - c.x, uy - c.y) < c.r * 0.8) albedo -= 0.06;
        grey = clamp01(albedo * (0.14 + 1.05 * std::pow(diffuse, 1.4)));
    }
};

void drawRock(ImageRGBA& img, int cellX, const Rock& rock) {
    const int ss = 4;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double sumG = 0, sumC = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    double g, c;
                    rock.shade(x + (i + 0.5) / ss, y + (j + 0.5) / ss, g, c);
                    sumG += g * c;
                    sumC += c;
                }
            double cover = sumC / (ss * ss);
            if (cover <= 0.004) continue;
            double g = sumG / sumC;
            // Keep the opaque part inside its box even where an edge pixel is wide.
            bool inBox = x >= rock.bx0 && x <= rock.bx1 && y >= rock.by0 && y <= rock.by1;
            if (!inBox) cover = std::min(cover, 0.45);
            uint8_t v = uint8_t(to8(60 + 175 * g) & ~1);  // 7 bits of grey are plenty and pack smaller
            img.at(cellX + x, y) = RGBA{v, v, v, to8(255 * cover)};
        }
}

// ---- Saucer ---------------------------------------------------------------------------------------

double ellipseInside(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return 1.0 - std::sqrt(dx * dx + dy * dy);  // > 0 inside, roughly in radii
}

// Approximate signed distance in pixels to an ellipse's edge, positive inside.
double ellipseDist(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = x - cx, dy = y - cy;
    double q = std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
    if (q < 1e-9) return std::min(rx, ry);
    double gx = dx / (rx * rx) / q, gy = dy / (ry * ry) / q;
    return (1.0 - q) / std::sqrt(gx * gx + gy * gy);
}

}  // namespace

ImageRGBA drawAsteroids() {
    ImageRGBA img(192, 64);
    drawRock(img, 0, Rock(5, 2, 57, 60, 0xA57E01u, 10, 0.24, 1.0));
    drawRock(img, 64, Rock(18, 17, 44, 46, 0xA57E02u, 4, 0.26, 1.45));
    drawRock(img, 128, Rock(25, 25, 37, 39, 0xA57E03u, 2, 0.22, 1.9));
    return img;
}

bool makeAsteroids(const std::string& path) { return writePngRGBA(path, drawAsteroids()); }

ImageRGBA drawPlayer() {
    ImageRGBA img(32, 32);
    const RGBA dark{0, 0, 1, 255};
    auto halfWidth = [](int x) -> double {  // hull half-height about the centre line y = 16
        if (x < 5) return -1;
        if (x < 7) return 5.0;
        if (x <= 12) return 9.0;
        return 9.0 - 8.5 * (x - 12) / 19.0;
    };
    auto inHull = [&](int x, int y) {
        if (x < 0 || x > 31 || y < 0 || y > 31) return false;
        double hw = halfWidth(x);
        return hw > 0 && std::fabs(y + 0.5 - 16.0) <= hw;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double cy = y + 0.5 - 16.0;
            if (inHull(x, y)) {
                double hw = halfWidth(x), v = cy / hw;  // -1 top .. +1 bottom
                bool edgeTop = !inHull(x, y - 1), edgeBot = !inHull(x, y + 1);
                bool rear = !inHull(x - 1, y) && x >= 5;
                double spine = 2.6 - (x - 5) * 0.09;  // fuselage half-height, narrowing to the nose
                RGBA c;
                if (std::fabs(cy) <= spine && x >= 5) {
                    // Pale blue-white fuselage, lit from above.
                    double t = clamp01(0.5 - cy / (2 * spine));
                    c = RGBA{to8(lerp(120, 215, t)), to8(lerp(165, 235, t)), to8(lerp(185, 250, t)), 255};
                } else {
                    // Teal wings, brighter toward the top and toward the front.
                    double t = clamp01(0.55 - 0.45 * v + (x - 12) * 0.012);
                    c = RGBA{to8(lerp(0, 40, t)), to8(lerp(85, 185, t)), to8(lerp(90, 175, t)), 255};
                }
                if (edgeTop && x >= 7) c = RGBA{190, 235, 245, 255};
                if (edgeBot && x >= 7) c = RGBA{0, 70, 80, 255};
                if (rear && x >= 7) c = v < 0 ? RGBA{40, 130, 140, 255} : RGBA{0, 60, 70, 255};
                // Panel line where the wings meet the fuselage.
                if (x >= 8 && x <= 19 && std::fabs(std::fabs(cy) - (spine + 0.5)) < 0.5 && std::fabs(cy) > 1)
                    c = cy < 0 ? RGBA{0, 95, 105, 255} : RGBA{0, 55, 65, 255};
                // Pale stripe inside each wing's leading edge.
                if (x >= 8 && x <= 15 && std::fabs(std::fabs(cy) - (hw - 2.5)) < 0.5)
                    c = cy < 0 ? RGBA{170, 225, 235, 255} : RGBA{60, 150, 160, 255};
                // Dark vents on the wings' rear edge.
                if ((x == 7 || x == 8) && std::fabs(cy) > 4 && std::fabs(cy) < 8 && int(std::fabs(cy)) % 2 == 0)
                    c = dark;
                // Canopy: dark glass with a glint.
                double cdx = (x + 0.5 - 20.5) / 3.6, cdy = (y + 0.5 - 16.0) / 1.6;
                if (cdx * cdx + cdy * cdy <= 1.0) c = RGBA{20, 70, 120, 255};
                if (y == 15 && (x == 21 || x == 22)) c = RGBA{235, 250, 255, 255};
                img.at(x, y) = c;
            }
        }
    // Wing-tip guns along the outer edges.
    for (int x = 7; x <= 11; ++x) {
        img.at(x, 6) = x == 11 ? RGBA{230, 245, 255, 255} : RGBA{150, 200, 215, 255};
        img.at(x, 25) = x == 11 ? RGBA{150, 200, 215, 255} : RGBA{40, 110, 120, 255};
    }
    // Tail stub: an engine bell with a dark nozzle.
    for (int y = 14; y <= 18; ++y)
        for (int x = 0; x <= 4; ++x) {
            double t = clamp01((18.5 - y) / 5.0);
            RGBA c{to8(lerp(60, 170, t)), to8(lerp(90, 200, t)), to8(lerp(105, 215, t)), 255};
            if (x == 0 || (x == 1 && (y == 14 || y == 18))) c = dark;
            img.at(x, y) = c;
        }
    return img;
}

bool makePlayer(const std::string& path) { return writePngRGBKeyed(path, drawPlayer()); }

// A hard-edged 5x5 dot: outer ring, inner ring, centre.
static void drawDot(ImageRGBA& img, int x0, int y0, RGBA corner, RGBA ring, RGBA inner, RGBA centre) {
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            bool isCorner = (i == 0 || i == 4) && (j == 0 || j == 4);
            bool isRing = i == 0 || i == 4 || j == 0 || j == 4;
            RGBA c = isCorner ? corner : isRing ? ring : inner;
            if (i == 2 && j == 2) c = centre;
            img.at(x0 + i, y0 + j) = c;
        }
}

bool makeBullet(const std::string& path) {
    ImageRGBA img(38, 32);
    drawDot(img, 33, 13, RGBA{10, 30, 150, 255}, RGBA{30, 90, 255, 255}, RGBA{150, 200, 255, 255},
            RGBA{255, 255, 255, 255});
    return writePngRGBA(path, img);
}

bool makeUfoBullet(const std::string& path) {
    ImageRGBA img(32, 32);
    drawDot(img, 14, 13, RGBA{160, 30, 0, 255}, RGBA{255, 80, 20, 255}, RGBA{255, 170, 40, 255},
            RGBA{255, 255, 120, 255});
    return writePngRGBA(path, img);
}

bool makeUfo(const std::string& path) {
    ImageRGBA img(32, 32);
    const int ss = 4;
    // Parts back to front; each gives a colour and a signed edge distance in pixels.
    auto sample = [](double px, double py, double& r, double& g, double& b) -> double {
        double edge = -1;
        // Underside: a wide, bright white lens.
        double u = ellipseInside(px, py, 15.5, 18.5, 11.6, 9.35);
        if (py > 18.0 && u > -0.1) {
            double t = clamp01((py - 18.5) / 9.0);
            double side = 1.0 - 0.22 * std::pow((px - 13.0) / 11.6, 2);
            double v = (252 - 55 * t * t) * side;
            r = v, g = v, b = std::min(255.0, v + 4);
            edge = ellipseDist(px, py, 15.5, 18.5, 11.6, 9.35);
        }
        // Upper hull: pale blue-grey, lit from the top-left.
        double h = ellipseInside(px, py, 15.5, 17.0, 13.6, 6.2);
        if (py < 17.5 && h > -0.1) {
            double t = clamp01((py - 10.8) / 6.2);
            double side = 1.0 - 0.35 * std::pow((px - 11.0) / 16.0, 2);
            double v = lerp(225, 160, t) * side;
            r = v * 0.86, g = v * 0.92, b = std::min(255.0, v * 1.06);
            edge = std::max(edge, ellipseDist(px, py, 15.5, 17.0, 13.6, 6.2));
        }
        // Middle band: grey rim with portholes.
        double m = ellipseInside(px, py, 15.5, 17.6, 14.7, 2.7);
        if (m > -0.1) {
            double t = clamp01((py - 14.9) / 5.4);
            double side = 1.0 - 0.35 * std::pow((px - 12.0) / 16.0, 2);
            double v = lerp(165, 95, t) * side;
            r = v, g = v, b = v * 1.04;
            for (int k = -2; k <= 2; ++k) {
                double lx = 15.5 + k * 5.0;
                if (std::hypot(px - lx, (py - 17.6) * 1.5) < 1.0) r = 190, g = 235, b = 255;
            }
            edge = std::max(edge, ellipseDist(px, py, 15.5, 17.6, 14.7, 2.7));
        }
        // Dome: pale blue-grey glass with a glint.
        double d = ellipseInside(px, py, 15.5, 12.9, 5.9, 7.8);
        if (py < 13.5 && d > -0.1) {
            double hx = px - 13.6, hy = py - 8.2;
            double glint = std::exp(-(hx * hx + hy * hy) / 2.5);
            double t = clamp01((py - 5.1) / 8.0);
            double v = lerp(200, 140, t) * (1.0 - 0.3 * std::pow((px - 14.5) / 6.0, 2));
            r = std::min(255.0, v * 0.84 + 70 * glint), g = std::min(255.0, v * 0.92 + 70 * glint),
            b = std::min(255.0, v * 1.1 + 60 * glint);
            edge = std::max(edge, ellipseDist(px, py, 15.5, 12.9, 5.9, 7.8));
        }
        return edge;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double sr = 0, sg = 0, sb = 0, sc = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    double r = 0, g = 0, b = 0;
                    double edge = sample(x + (i + 0.5) / ss, y + (j + 0.5) / ss, r, g, b);
                    double cov = smoothstep(-0.35, 0.75, edge);
                    sr += r * cov, sg += g * cov, sb += b * cov, sc += cov;
                }
            if (sc <= 0) continue;
            double a = sc / (ss * ss);
            bool inBox = x >= 1 && x <= 29 && y >= 5 && y <= 27;
            if (!inBox) a = std::min(a, 0.45);
            img.at(x, y) = RGBA{to8(sr / sc), to8(sg / sc), to8(sb / sc), to8(255 * a)};
        }
    return writePngRGBA(path, img);
}

}  // namespace assetgen
