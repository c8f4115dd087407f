// File writers (PNG, Ogg Vorbis, WAV) and the noise functions shared by the generators.
#include "common.h"

#include <png.h>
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

// One PNG write with the given header; `rows` are ready-packed scanlines.
bool writePng(const std::string& path, int w, int h, int bitDepth, int colorType,
              const std::vector<std::vector<uint8_t>>& rows,
              const std::vector<png_color>* palette, const png_byte* trnsAlpha, int trnsCount,
              const png_color_16* trnsColor) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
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
    return std::fclose(f) == 0;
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

bool writeOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels,
                    int rate, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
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
    return writeFile(path, out);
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
