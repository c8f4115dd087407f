// The scroller's font: 40 bold, blocky 16x16 glyphs in one row, 1-bit palette (black, muted blue).
// Glyphs are drawn on a 5x5 grid of 3x3 blocks, which keeps the strokes 3 pixels thick and the
// glyph inside x 0..14, y 0..14; diagonals are thick line segments laid over the blocks.
#include "common.h"

#include <algorithm>
#include <array>
#include <functional>

namespace assetgen {

namespace {

constexpr int kCells = 40;

struct Segment {
    double x0, y0, x1, y1;  // grid units: block centres are 0..4
};

struct Glyph {
    std::array<const char*, 5> rows;  // '#' block, '.' empty; a/d/c/b cut the TL/TR/BL/BR corner
    std::vector<Segment> diagonals;
};

using Bitmap = std::array<std::array<bool, 16>, 16>;

void drawBlocks(Bitmap& bm, const std::array<const char*, 5>& rows) {
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 5; ++gx) {
            char c = rows[gy][gx];
            if (c == '.') continue;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    bool on = c == '#' || (c == 'a' && i + j >= 2) || (c == 'd' && (2 - i) + j >= 2) ||
                              (c == 'c' && i + (2 - j) >= 2) || (c == 'b' && i + j <= 2);
                    if (on) bm[gy * 3 + j][gx * 3 + i] = true;
                }
        }
}

void drawSegment(Bitmap& bm, const Segment& s) {
    // A diagonal stroke about 3.5 pixels thick, laid as one horizontal run of fixed length per
    // row: the same run shifted row by row keeps the edges crisp and regular.
    double ax = s.x0 * 3 + 1.5, ay = s.y0 * 3 + 1.5, bx = s.x1 * 3 + 1.5, by = s.y1 * 3 + 1.5;
    if (ay > by) std::swap(ax, bx), std::swap(ay, by);
    double slope = (bx - ax) / (by - ay);  // x per row
    int run = int(std::lround(3.5 * std::sqrt(1 + slope * slope)));
    int y0 = int(std::floor(ay - 1.5)), y1 = int(std::ceil(by + 1.5)) - 1;
    for (int y = std::max(0, y0); y <= std::min(14, y1); ++y) {
        double yc = clampd(y + 0.5, ay, by);
        double xc = ax + (yc - ay) * slope;
        int x0 = int(std::floor(xc - run / 2.0 + 0.5));
        for (int x = x0; x < x0 + run; ++x)
            if (x >= 0 && x < 15) bm[y][x] = true;
    }
}

const Glyph kLetters[26] = {
    {{"a###d", "#...#", "#####", "#...#", "#...#"}, {}},                        // A
    {{"####d", "#...#", "####.", "#...#", "####b"}, {}},                        // B
    {{"a####", "#....", "#....", "#....", "c####"}, {}},                        // C
    {{"####d", "#...#", "#...#", "#...#", "####b"}, {}},                        // D
    {{"#####", "#....", "####.", "#....", "#####"}, {}},                        // E
    {{"#####", "#....", "####.", "#....", "#...."}, {}},                        // F
    {{"a####", "#....", "#.###", "#...#", "c###b"}, {}},                        // G
    {{"#...#", "#...#", "#####", "#...#", "#...#"}, {}},                        // H
    {{"#####", "..#..", "..#..", "..#..", "#####"}, {}},                        // I
    {{"....#", "....#", "....#", "#...#", "c###b"}, {}},                        // J
    {{"#...#", "#....", "##...", "#....", "#...#"}, {{4, 0, 1, 2}, {1, 2, 4, 4}}},  // K
    {{"#....", "#....", "#....", "#....", "#####"}, {}},                        // L
    {{"#...#", "#...#", "#...#", "#...#", "#...#"}, {{0, 0, 2, 2}, {4, 0, 2, 2}}},  // M
    {{"#...#", "#...#", "#...#", "#...#", "#...#"}, {{0, 0, 4, 4}}},           // N
    {{"a###d", "#...#", "#...#", "#...#", "c###b"}, {}},                        // O
    {{"####d", "#...#", "####b", "#....", "#...."}, {}},                        // P
    {{"a###d", "#...#", "#...#", "#..##", "c####"}, {}},                        // Q
    {{"####d", "#...#", "####b", "#....", "#...."}, {{2, 2, 4, 4}}},           // R
    {{"a####", "#....", "c###d", "....#", "####b"}, {}},                        // S
    {{"#####", "..#..", "..#..", "..#..", "..#.."}, {}},                        // T
    {{"#...#", "#...#", "#...#", "#...#", "c###b"}, {}},                        // U
    {{"#...#", "#...#", ".....", ".....", "....."}, {{0, 1, 2, 4}, {4, 1, 2, 4}}},  // V
    {{"#...#", "#...#", "#...#", "#...#", "#...#"}, {{0, 4, 2, 2}, {4, 4, 2, 2}}},  // W
    {{"#...#", ".....", ".....", ".....", "#...#"}, {{0, 0, 4, 4}, {4, 0, 0, 4}}},  // X
    {{"#...#", ".....", "..#..", "..#..", "..#.."}, {{0, 0, 2, 2}, {4, 0, 2, 2}}},  // Y
    {{"#####", "....#", ".....", "#....", "#####"}, {{4, 1, 0, 3}}},           // Z
};

void fillRect(Bitmap& bm, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) bm[y][x] = true;
}

Bitmap glyph(int k) {
    Bitmap bm{};
    if (k < 26) {
        drawBlocks(bm, kLetters[k].rows);
        for (const Segment& s : kLetters[k].diagonals) drawSegment(bm, s);
        return bm;
    }
    // Stripes 3 pixels thick, each 4 pixels shorter than the one above.
    auto stripes = [&](bool right) {
        for (int i = 0; i < 4; ++i) {
            int w = 15 - 4 * i, y0 = i * 4;
            fillRect(bm, right ? 15 - w : 0, y0, right ? 14 : w - 1, y0 + 2);
        }
    };
    switch (k) {
        case 26: drawBlocks(bm, {"a###d", "#####", "#####", "#####", "c###b"}); break;  // filled disc
        case 27: stripes(true); break;
        case 28: fillRect(bm, 0, 2, 14, 5); fillRect(bm, 0, 9, 14, 12); break;
        case 29: stripes(false); break;
        case 30: drawBlocks(bm, {"a###d", "#...#", "..a#b", ".....", "..#.."}); break;
        case 31: fillRect(bm, 0, 1, 13, 14); break;
        case 32: fillRect(bm, 1, 5, 13, 8); break;
        case 33: fillRect(bm, 6, 12, 9, 14); break;
        case 34: drawSegment(bm, {3.8, 0.2, 0.2, 3.8}); break;
        case 35: drawBlocks(bm, {"..a##", ".a#..", ".#...", ".c#..", "..c##"}); break;
        case 36: drawBlocks(bm, {"##d..", "..#d.", "...#.", "..#b.", "##b.."}); break;
        case 37:  // diamond
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x)
                    if (std::abs(x - 7) + std::abs(y - 7) <= 7) bm[y][x] = true;
            break;
        case 38: drawBlocks(bm, {"..#..", "..#..", "..#..", ".....", "..#.."}); break;
        default: break;  // 39: the space
    }
    return bm;
}

}  // namespace

bool makeFont(const std::string& path) {
    const int w = 16 * kCells, h = 16;
    std::vector<uint8_t> idx(size_t(w) * h, 0);
    for (int k = 0; k < kCells; ++k) {
        Bitmap bm = glyph(k);
        for (int y = 0; y < 15; ++y)  // the last row and column of every cell stay empty
            for (int x = 0; x < 15; ++x)
                if (bm[y][x]) idx[size_t(y) * w + k * 16 + x] = 1;
    }
    const std::vector<RGBA> palette = {{0, 0, 0, 255}, {80, 112, 160, 255}};
    return writePngPalette(path, w, h, 1, idx, palette, {});
}

}  // namespace assetgen
