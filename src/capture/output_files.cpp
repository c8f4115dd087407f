/*
 * Saves captured frames as PNG pictures and captured sound as a WAV file. WritePng drops the alpha
 * into a buffer of its own and hands row pointers to WriteRows, which makes the libpng calls.
 * WavWriter keeps an open file and a sample count between calls: Open puts down a header with zero
 * sizes, Write appends and counts, and Close patches the header from the count.
 */
#include "capture/output_files.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Low byte first whatever the machine's own order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLE(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

// libpng reports errors by longjmp: keep this frame free of objects with destructors.
bool WriteRows(FILE* f, png_bytep* rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below comes back here with setjmp nonzero, so this one branch
    // frees the structs for early and late failures alike. The caller still owns f and closes it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast settings: a long capture saves hundreds of frames; the pictures stay small (flat areas).
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> rgb((size_t)width * height * 3);
    for (size_t i = 0, n = (size_t)width * height; i < n; ++i) {
        // Pixel i moves from offset 4i to 3i; its alpha byte is dropped, not blended.
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = rgb.data() + (size_t)y * width * 3;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = WriteRows(f, rows.data(), width, height);
    // fclose stands first so that the file is closed even when the rows failed. It also flushes,
    // so a write error may show up only here.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool WavWriter::Open(const std::string& path, int rate, int channels) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    samples_ = 0;
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    PutLE(h + 16, 16, 4);
    PutLE(h + 20, 1, 2);                         // PCM
    PutLE(h + 22, (uint32_t)channels, 2);
    PutLE(h + 24, (uint32_t)rate, 4);
    PutLE(h + 28, (uint32_t)(rate * channels * 2), 4);
    PutLE(h + 32, (uint32_t)(channels * 2), 2);
    PutLE(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    return std::fwrite(h, 1, sizeof h, file_) == sizeof h;
}

bool WavWriter::Write(const int16_t* samples, size_t count) {
    if (!file_) return false;
    uint8_t buf[4096];
    size_t done = 0;
    while (done < count) {
        // At most 2048 samples a block: 5000 go out as 2048, 2048 and 904.
        size_t n = std::min(count - done, sizeof buf / 2);
        for (size_t i = 0; i < n; ++i) PutLE(buf + 2 * i, (uint16_t)samples[done + i], 2);
        if (std::fwrite(buf, 2, n, file_) != n) return false;
        done += n;
    }
    samples_ += count;
    return true;
}

bool WavWriter::Close() {
    if (!file_) return true;
    // The RIFF size is the data size plus 36 and has to fit 32 bits.
    if (samples_ * 2 > 0xffffffffull - 36) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    uint32_t data = (uint32_t)(samples_ * 2);
    uint8_t v[4];
    bool ok = true;
    PutLE(v, 36 + data, 4);
    ok &= std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(v, 1, 4, file_) == 4;
    PutLE(v, data, 4);
    ok &= std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(v, 1, 4, file_) == 4;
    ok &= std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}
