// PNG decoding, masking and strip cutting for the image loaders.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "assets/store.h"
#include "platform/image.h"

namespace {

// Pictures larger than this are refused before any pixel memory is taken.
constexpr uint32_t kMaxSide = 8192;
constexpr uint64_t kMaxPixels = 16u << 20;

// Everything the decoder touches after setjmp lives here, in memory the caller owns, so a longjmp
// out of libpng loses no allocation and skips no destructor.
struct PngJob {
    Stream* in;
    uint8_t* pixels;     // malloc'd, rows * rowbytes
    png_bytep* rows;     // malloc'd
    uint32_t width, height;
    int channels;        // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
};

void ReadFromStream(png_structp png, png_bytep out, png_size_t bytes) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (job->in->Read(out, bytes) != bytes) png_error(png, "truncated");
}

// Loaders report failure by giving no image; libpng's messages would only be noise.
void Warn(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Only POD locals between setjmp and the calls that may longjmp. Returns false on any error; the
// job's buffers are then freed.
bool DecodePngJob(PngJob* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(job->rows);
        std::free(job->pixels);
        job->rows = nullptr;
        job->pixels = nullptr;
        return false;
    }
    png_set_read_fn(png, job, ReadFromStream);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Bounds what compressed text or profile chunks may inflate to.
    png_set_chunk_malloc_max(png, 1 << 20);
    // A damaged ancillary chunk (the transparency chunk, say) is as fatal as a damaged critical one.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int color = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_bit_depth(png, info) != 8 || w == 0 || h == 0 || (uint64_t)w * h > kMaxPixels)
        png_error(png, "unsupported");
    int channels = png_get_channels(png, info);
    size_t rowbytes = png_get_rowbytes(png, info);
    if (channels < 1 || channels > 4 || rowbytes != (size_t)w * channels) png_error(png, "unsupported");

    job->pixels = static_cast<uint8_t*>(std::malloc(rowbytes * h));
    job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!job->pixels || !job->rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) job->rows[y] = job->pixels + rowbytes * y;
    png_read_image(png, job->rows);
    // Reading to the end chunk catches pictures cut short after their pixel data.
    png_read_end(png, nullptr);

    png_destroy_read_struct(&png, &info, nullptr);
    std::free(job->rows);
    job->rows = nullptr;
    job->width = w;
    job->height = h;
    job->channels = channels;
    return true;
}

// Every chunk must lie within the bytes we have, up to IEND. libpng allocates (and clears) a text
// chunk's claimed length before it reads it, so a few hundred corrupt bytes could cost gigabytes.
bool ChunksFit(const uint8_t* d, int64_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(d, kSignature, 8) != 0) return false;
    for (int64_t pos = 8; pos + 12 <= size;) {
        uint32_t len = (uint32_t)d[pos] << 24 | d[pos + 1] << 16 | d[pos + 2] << 8 | d[pos + 3];
        if (len > size - pos - 12) return false;
        if (std::memcmp(d + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + (int64_t)len;
    }
    return false;
}

ImageRef DecodeStream(Stream& in, bool* has_alpha) {
    if (!ChunksFit(in.Data() + in.Tell(), in.Size() - in.Tell())) return nullptr;
    PngJob job{&in, nullptr, nullptr, 0, 0, 0};
    if (!DecodePngJob(&job)) return nullptr;
    auto img = std::make_shared<Image>();
    img->width = (int)job.width;
    img->height = (int)job.height;
    img->frames = 1;
    size_t n = (size_t)job.width * job.height;
    img->rgba.resize(n * 4);
    const uint8_t* s = job.pixels;
    uint8_t* d = img->rgba.data();
    for (size_t i = 0; i < n; ++i, d += 4) {
        switch (job.channels) {
            case 1: d[0] = d[1] = d[2] = s[0]; d[3] = 255; s += 1; break;
            case 2: d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; s += 2; break;
            case 3: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; s += 3; break;
            default: std::memcpy(d, s, 4); s += 4; break;
        }
    }
    std::free(job.pixels);
    *has_alpha = job.channels == 2 || job.channels == 4;
    return img;
}

// Mask colour black becomes transparent. Its colour becomes the average of the non-black neighbours
// so that bilinear filtering does not pull dark fringes into the edges.
void MaskBlack(Image& img) {
    const int w = img.width, h = img.height * img.frames;
    std::vector<uint8_t> src = img.rgba;
    auto black = [&](int x, int y) {
        const uint8_t* p = &src[((size_t)y * w + x) * 4];
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* d = &img.rgba[((size_t)y * w + x) * 4];
            if (!black(x, y)) {
                d[3] = 255;
                continue;
            }
            int sum[3] = {0, 0, 0}, count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h || black(nx, ny))
                        continue;
                    const uint8_t* p = &src[((size_t)ny * w + nx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c) d[c] = (uint8_t)(count ? sum[c] / count : 0);
            d[3] = 0;
        }
    }
}

ImageRef LoadPicture(const std::string& name, int flags) {
    std::unique_ptr<Stream> in = OpenFile(name);
    if (!in) return nullptr;
    bool has_alpha = false;
    ImageRef img = DecodeStream(*in, &has_alpha);
    if (!img) return nullptr;
    if (!has_alpha && (flags & kImageMasked)) MaskBlack(*img);
    img->filtered = (flags & kImageFiltered) != 0;
    return img;
}

}  // namespace

ImageRef DecodePng(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return nullptr;
    Stream in(data, (int32_t)size);
    bool has_alpha = false;
    return DecodeStream(in, &has_alpha);
}

ImageRef LoadImage(const std::string& name, int flags) { return LoadPicture(name, flags); }

ImageRef LoadAnimImage(const std::string& name, int cell_w, int cell_h, int first, int count, int flags) {
    if (cell_w <= 0 || cell_h <= 0 || first < 0 || count <= 0) return nullptr;
    ImageRef pic = LoadPicture(name, flags);
    if (!pic) return nullptr;
    int per_row = pic->width / cell_w, rows = pic->height / cell_h;
    if ((int64_t)per_row * rows < (int64_t)first + count) return nullptr;

    auto img = std::make_shared<Image>();
    img->width = cell_w;
    img->height = cell_h;
    img->frames = count;
    img->filtered = pic->filtered;
    img->rgba.resize((size_t)cell_w * cell_h * count * 4);
    for (int k = 0; k < count; ++k) {
        int n = first + k;
        int x0 = cell_w * (n % per_row), y0 = cell_h * (n / per_row);
        for (int y = 0; y < cell_h; ++y) {
            const uint8_t* s = &pic->rgba[((size_t)(y0 + y) * pic->width + x0) * 4];
            std::memcpy(&img->rgba[((size_t)(k * cell_h + y) * cell_w) * 4], s, (size_t)cell_w * 4);
        }
    }
    return img;
}

void MidHandle(Image& img) {
    img.handle_x = img.width * 0.5f;
    img.handle_y = img.height * 0.5f;
}

int ImageWidth(const Image& img) { return img.width; }
int ImageHeight(const Image& img) { return img.height; }
