// The generated files' writers (the one PNG, Ogg Vorbis and WAV encoding, the smallest of several
// PNG settings, padded to the file table's sizes) and the noise functions shared by the generators.
#include "common.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace assetgen {

static uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

double valueNoise(double x, double y, uint32_t seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    auto v = [&](int dx, int dy) { return (hash2(xi + dx, yi + dy, seed) & 0xFFFFFF) / double(0xFFFFFF); };
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = lerp(v(0, 0), v(1, 0), sx), b = lerp(v(0, 1), v(1, 1), sx);
    return lerp(a, b, sy) * 2.0 - 1.0;
}

double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

namespace {

// Byte counts of the embedded-file table. Each file is padded up to its count with a text
// comment, so every generated file has exactly the size the program's file table names.
size_t targetBytes(const std::string& path) {
    static const std::pair<const char*, size_t> sizes[] = {
        {"asteroids.png", 7574}, {"player.png", 1116},      {"bullet.png", 2876},
        {"ufo.png", 2239},       {"UfoBullet.png", 1043},   {"quarnelith.png", 7098},
        {"chars.png", 582},      {"playerfire.ogg", 20604}, {"explode.ogg", 20832},
    };
    std::string base = path.substr(path.find_last_of('/') + 1);
    for (auto& [name, n] : sizes)
        if (base == name) return n;
    return 0;
}

const char kCredit[] = "ZiNgOrbals by Quarnelith. Made by our own generator, tools/assetgen. ";

void be32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// Inserts a tEXt "Comment" chunk before the first IDAT so the file reaches `target` bytes.
// Before the image data, a reader meets (and checks) it before it decodes any pixel.
bool padPng(std::vector<uint8_t>& png, size_t target) {
    const size_t overhead = 12 + 8;  // length, type, CRC; "Comment" and its NUL
    if (png.size() + overhead > target) return false;
    size_t textLen = target - png.size() - overhead;
    std::vector<uint8_t> chunk;
    be32(chunk, uint32_t(8 + textLen));
    const char* head = "tEXtComment";
    chunk.insert(chunk.end(), head, head + 11);
    chunk.push_back(0);
    for (size_t i = 0; i < textLen; ++i) chunk.push_back(uint8_t(kCredit[i % (sizeof kCredit - 1)]));
    uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
    be32(chunk, uint32_t(crc));
    size_t at = 8;
    while (at + 8 <= png.size() && std::memcmp(&png[at + 4], "IDAT", 4) != 0) {
        uint32_t len = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        at += 12 + len;
    }
    png.insert(png.begin() + long(at), chunk.begin(), chunk.end());
    return png.size() == target;
}

// Smallest of several filter and deflate choices, then padded to the file's table size.
bool writePng(const std::string& path, const PngPicture& picture) {
    PngSettings settings;
    settings.level = 9;
    std::vector<uint8_t> best;
    const int filterSets[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                              PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE};
    for (int f : filterSets)
        for (int st : strategies)
            for (int mem = 8; mem <= 9; ++mem) {
                settings.filters = f;
                settings.strategy = st;
                settings.mem_level = mem;
                std::vector<uint8_t> b = EncodePng(picture, settings);
                if (!b.empty() && (best.empty() || b.size() < best.size())) best = std::move(b);
            }
    if (best.empty()) return false;
    size_t target = targetBytes(path);
    if (target && !padPng(best, target)) {
        std::fprintf(stderr, "assetgen: %s needs %zu bytes, more than its %zu\n", path.c_str(),
                     best.size() + 20, target);
        WriteFile(path, best);  // still written, unpadded, to look at
        return false;
    }
    return WriteFile(path, best);
}

PngPicture picture(int w, int h, PngColour colour, const std::vector<uint8_t>& rows) {
    PngPicture p;
    p.width = w;
    p.height = h;
    p.colour = colour;
    p.rows = rows.data();
    return p;
}

}  // namespace

bool writePngRGBA(const std::string& path, const ImageRGBA& img) {
    std::vector<uint8_t> rows;
    rows.reserve(img.px.size() * 4);
    for (RGBA p : img.px) {
        if (p.a == 0) p = RGBA{};  // fully transparent pixels carry no colour: better packing
        rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
    }
    return writePng(path, picture(img.w, img.h, PngColour::Rgba, rows));
}

bool writePngRGBKeyed(const std::string& path, const ImageRGBA& img) {
    std::vector<uint8_t> rows;
    rows.reserve(img.px.size() * 3);
    for (const RGBA& p : img.px) rows.insert(rows.end(), {p.r, p.g, p.b});
    PngPicture keyed = picture(img.w, img.h, PngColour::Rgb, rows);
    keyed.key = {0, 0, 0};
    return writePng(path, keyed);
}

bool writePngPalette(const std::string& path, int w, int h, int bitDepth,
                     const std::vector<uint8_t>& indices, const std::vector<RGBA>& palette,
                     const std::vector<uint8_t>& alpha) {
    std::vector<uint8_t> rows = PackPngSamples(std::vector<int>(indices.begin(), indices.end()), w, h,
                                               PngColour::Palette, bitDepth);
    PngPicture indexed = picture(w, h, PngColour::Palette, rows);
    indexed.depth = bitDepth;
    indexed.palette_alpha = alpha;
    for (const RGBA& c : palette) indexed.palette.insert(indexed.palette.end(), {c.r, c.g, c.b});
    return writePng(path, indexed);
}

namespace {

std::vector<uint8_t> encodeOgg(const std::vector<float>& pcm, int channels, int rate, float quality,
                               size_t commentLen) {
    std::string text;
    for (size_t i = 0; i < commentLen; ++i) text += kCredit[i % (sizeof kCredit - 1)];
    const int serial = 0x5A4E4721;  // fixed: identical files on every run
    return EncodeOggVorbis(pcm, channels, rate, quality, serial, text);
}

}  // namespace

// The best quality that fits the file's table size, then a comment that pads it to that size
// exactly (the comment header sits in the CRC-guarded header pages).
bool writeOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels,
                    int rate, float quality) {
    const size_t target = targetBytes(path);
    if (!target) return WriteFile(path, encodeOgg(pcm, channels, rate, quality, 0));
    for (float q = quality; q >= -0.1f; q -= 0.05f) {
        std::vector<uint8_t> out = encodeOgg(pcm, channels, rate, q, 0);
        if (out.empty() || out.size() + 64 > target) continue;
        long len = long(target - out.size()) - 12;
        for (int tries = 0; tries < 40 && len > 0; ++tries) {
            out = encodeOgg(pcm, channels, rate, q, size_t(len));
            if (out.size() == target) return WriteFile(path, out);
            // Lacing bytes can make a one-byte step jump by two: nudge by one when close.
            long diff = long(target) - long(out.size());
            len += std::abs(diff) <= 2 ? (diff > 0 ? 1 : -1) : diff;
        }
    }
    std::fprintf(stderr, "assetgen: %s does not fit in %zu bytes\n", path.c_str(), target);
    return false;
}

bool writeWav16(const std::string& path, const std::vector<float>& pcm, int channels, int rate) {
    std::vector<int16_t> samples(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) samples[i] = int16_t(std::lround(clampd(pcm[i], -1.0, 1.0) * 32767.0));
    return WriteFile(path, EncodeWav(samples.data(), samples.size(), {channels, rate}));
}

}  // namespace assetgen
