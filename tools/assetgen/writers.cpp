// File writers (PNG, Ogg Vorbis, WAV) and the noise functions shared by the generators.
#include "common.h"

#include <png.h>
#include <zlib.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <algorithm>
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

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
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

// One PNG encoding into memory with the given filters and deflate strategy.
std::vector<uint8_t> encodePng(int w, int h, int bitDepth, int colorType,
                               const std::vector<std::vector<uint8_t>>& rows,
                               const std::vector<png_color>* palette, const png_byte* trnsAlpha,
                               int trnsCount, const png_color_16* trnsColor, int filters, int strategy, int memLevel) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, memLevel);
    png_set_compression_strategy(png, strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, w, h, bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette->data(), int(palette->size()));
    if (trnsCount > 0 || trnsColor)
        png_set_tRNS(png, info, const_cast<png_bytep>(trnsAlpha), trnsCount,
                     const_cast<png_color_16p>(trnsColor));
    std::vector<png_bytep> ptrs;
    for (auto& r : rows) ptrs.push_back(const_cast<png_bytep>(r.data()));
    png_set_rows(png, info, ptrs.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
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
bool writePng(const std::string& path, int w, int h, int bitDepth, int colorType,
              const std::vector<std::vector<uint8_t>>& rows,
              const std::vector<png_color>* palette, const png_byte* trnsAlpha, int trnsCount,
              const png_color_16* trnsColor) {
    std::vector<uint8_t> best;
    const int filterSets[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                              PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE};
    for (int f : filterSets)
        for (int st : strategies)
            for (int mem = 8; mem <= 9; ++mem) {
                std::vector<uint8_t> b = encodePng(w, h, bitDepth, colorType, rows, palette,
                                                   trnsAlpha, trnsCount, trnsColor, f, st, mem);
                if (!b.empty() && (best.empty() || b.size() < best.size())) best = std::move(b);
            }
    if (best.empty()) return false;
    size_t target = targetBytes(path);
    if (target && !padPng(best, target)) {
        std::fprintf(stderr, "assetgen: %s needs %zu bytes, more than its %zu\n", path.c_str(),
                     best.size() + 20, target);
        writeFile(path, best);  // still written, unpadded, to look at
        return false;
    }
    return writeFile(path, best);
}

}  // namespace

bool writePngRGBA(const std::string& path, const ImageRGBA& img) {
    std::vector<std::vector<uint8_t>> rows(img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            RGBA p = img.at(x, y);
            if (p.a == 0) p = RGBA{};  // fully transparent pixels carry no colour: better packing
            rows[y].insert(rows[y].end(), {p.r, p.g, p.b, p.a});
        }
    return writePng(path, img.w, img.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, rows, nullptr, nullptr, 0,
                    nullptr);
}

bool writePngRGBKeyed(const std::string& path, const ImageRGBA& img) {
    std::vector<std::vector<uint8_t>> rows(img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const RGBA& p = img.at(x, y);
            rows[y].insert(rows[y].end(), {p.r, p.g, p.b});
        }
    png_color_16 key{};
    return writePng(path, img.w, img.h, 8, PNG_COLOR_TYPE_RGB, rows, nullptr, nullptr, 0, &key);
}

bool writePngPalette(const std::string& path, int w, int h, int bitDepth,
                     const std::vector<uint8_t>& indices, const std::vector<RGBA>& palette,
                     const std::vector<uint8_t>& alpha) {
    std::vector<png_color> pal;
    for (auto& c : palette) pal.push_back(png_color{c.r, c.g, c.b});
    std::vector<std::vector<uint8_t>> rows(h);
    int perByte = 8 / bitDepth;
    for (int y = 0; y < h; ++y) {
        rows[y].assign(size_t((w + perByte - 1) / perByte), 0);
        for (int x = 0; x < w; ++x) {
            int shift = 8 - bitDepth * (x % perByte + 1);
            rows[y][x / perByte] |= uint8_t(indices[size_t(y) * w + x] << shift);
        }
    }
    return writePng(path, w, h, bitDepth, PNG_COLOR_TYPE_PALETTE, rows, &pal,
                    alpha.empty() ? nullptr : alpha.data(), int(alpha.size()), nullptr);
}

namespace {

std::vector<uint8_t> encodeOgg(const std::vector<float>& pcm, int channels, int rate, float quality,
                               size_t commentLen) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    if (commentLen) {
        std::string text;
        for (size_t i = 0; i < commentLen; ++i) text += kCredit[i % (sizeof kCredit - 1)];
        vorbis_comment_add_tag(&vc, "COMMENT", text.c_str());
    }
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5A4E4721);  // fixed serial: identical files on every run

    std::vector<uint8_t> out;
    auto emit = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet hdr, hdrComm, hdrCode;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) emit(og);

    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) emit(og);
            }
        }
    };
    const long frames = long(pcm.size() / channels);
    const long chunk = 1024;
    for (long pos = 0; pos < frames; pos += chunk) {
        long n = std::min(chunk, frames - pos);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = pcm[size_t(pos + i) * channels + c];
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);  // end of stream: the last granule position marks the exact length
    drain();
    while (ogg_stream_flush(&os, &og)) emit(og);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace

// The best quality that fits the file's table size, then a comment that pads it to that size
// exactly (the comment header sits in the CRC-guarded header pages).
bool writeOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels,
                    int rate, float quality) {
    const size_t target = targetBytes(path);
    if (!target) return writeFile(path, encodeOgg(pcm, channels, rate, quality, 0));
    for (float q = quality; q >= -0.1f; q -= 0.05f) {
        std::vector<uint8_t> out = encodeOgg(pcm, channels, rate, q, 0);
        if (out.empty() || out.size() + 64 > target) continue;
        long len = long(target - out.size()) - 12;
        for (int tries = 0; tries < 40 && len > 0; ++tries) {
            out = encodeOgg(pcm, channels, rate, q, size_t(len));
            if (out.size() == target) return writeFile(path, out);
            // Lacing bytes can make a one-byte step jump by two: nudge by one when close.
            long diff = long(target) - long(out.size());
            len += std::abs(diff) <= 2 ? (diff > 0 ? 1 : -1) : diff;
        }
    }
    std::fprintf(stderr, "assetgen: %s does not fit in %zu bytes\n", path.c_str(), target);
    return false;
}

bool writeWav16(const std::string& path, const std::vector<float>& pcm, int channels, int rate) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    tag("RIFF");
    u32(4 + 8 + 16 + 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint32_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint32_t(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : pcm) {
        long v = std::lround(clampd(s, -1.0, 1.0) * 32767.0);
        u16(uint32_t(uint16_t(int16_t(v))));
    }
    return writeFile(path, b);
}

}  // namespace assetgen
