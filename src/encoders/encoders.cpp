/*
 * Turns pixels and audio samples into PNG, WAV and Ogg Vorbis bytes. The in-memory encoders return
 * a byte vector, and WriteFile puts such a vector on disk. PNG work is split in two: EncodePng
 * builds the row pointers and palette, then EncodeRows drives libpng, whose output comes back
 * through Append. WavWriter instead streams to a FILE, so it goes through Open, any number of
 * Write calls, then Close, which patches the sizes that Open wrote as zero. WavHeader and PutLE
 * serve both WAV routes.
 */
#include "encoders/encoders.h"

#include <png.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

// The fclose result counts too, because buffered bytes may only reach the disk there. A failed
// write leaves the partial file behind. An empty vector makes an empty file and succeeds.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

namespace {

// Palette falls under the default with grey: its one sample is an index.
int SamplesPerPixel(PngColour colour) {
    switch (colour) {
    case PngColour::Rgb: return 3;
    case PngColour::GreyAlpha: return 2;
    case PngColour::Rgba: return 4;
    default: return 1;
    }
}

// libpng calls this for each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Passed because a null flush callback would make libpng use its default one, which treats the io
// pointer as a FILE.
void NoFlush(png_structp) {}

// libpng reports errors by longjmp: everything with a destructor lives in the caller.
bool EncodeRows(const PngPicture* p, const PngSettings* s, png_colorp palette, png_bytep* rows,
                std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Any libpng error below jumps back here with a nonzero value, so this one branch frees both
    // structs for every failure. png and info must not be reassigned after setjmp, or their values
    // would be indeterminate here.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, NoFlush);
    if (s->level) png_set_compression_level(png, *s->level);
    if (s->mem_level) png_set_compression_mem_level(png, *s->mem_level);
    if (s->strategy) png_set_compression_strategy(png, *s->strategy);
    if (s->filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, *s->filters);
    png_set_IHDR(png, info, p->width, p->height, p->depth, (int)p->colour,
                 p->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (p->colour == PngColour::Palette) png_set_PLTE(png, info, palette, (int)p->palette.size() / 3);
    if (!p->palette_alpha.empty())
        png_set_tRNS(png, info, p->palette_alpha.data(), (int)p->palette_alpha.size(), nullptr);
    if (p->key) {
        png_color_16 key{};
        if (p->colour == PngColour::Grey) key.gray = (*p->key)[0];
        else key.red = (*p->key)[0], key.green = (*p->key)[1], key.blue = (*p->key)[2];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // The header chunks must be set before this call. png_write_image makes the Adam7 passes
    // itself, so the same row pointers serve interlaced pictures.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Rounds up to whole bytes, since each row starts on a byte boundary: 10 grey pixels at depth 1
// give (10 + 7) / 8 = 2 bytes.
size_t PngRowBytes(int width, PngColour colour, int depth) {
    return ((size_t)width * SamplesPerPixel(colour) * depth + 7) / 8;
}

// `samples` must hold width * height * samples-per-pixel values, each fitting in `depth` bits:
// below depth 8 nothing masks them, so a larger value would spill into its neighbours.
std::vector<uint8_t> PackPngSamples(const std::vector<int>& samples, int width, int height,
                                    PngColour colour, int depth) {
    const int per_row = width * SamplesPerPixel(colour);
    const size_t row_bytes = PngRowBytes(width, colour, depth);
    std::vector<uint8_t> packed(row_bytes * height, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &packed[row_bytes * y];
        for (int i = 0; i < per_row; ++i) {
            const int v = samples[(size_t)y * per_row + i];
            if (depth == 16) {
                row[2 * i] = (uint8_t)(v >> 8);
                row[2 * i + 1] = (uint8_t)v;
            } else if (depth == 8) {
                row[i] = (uint8_t)v;
            } else {   // the first sample in the high bits
                const int bit = i * depth;
                // At depth 2, sample 1 has bit = 2 and shifts by 8 - 2 - 2 = 4, so a 3 lands as
                // 0x30. The OR relies on the buffer starting zeroed.
                row[bit / 8] |= (uint8_t)(v << (8 - depth - bit % 8));
            }
        }
    }
    return packed;
}

// On failure `out` may already hold the first chunks; they are dropped and an empty vector
// returned. `rows` must cover height * PngRowBytes() bytes.
std::vector<uint8_t> EncodePng(const PngPicture& picture, const PngSettings& settings) {
    if (!picture.rows || picture.width <= 0 || picture.height <= 0) return {};
    const size_t row_bytes = PngRowBytes(picture.width, picture.colour, picture.depth);
    std::vector<png_bytep> rows(picture.height);
    for (int y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.rows) + row_bytes * y;
    std::vector<png_color> palette(picture.palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {picture.palette[3 * i], picture.palette[3 * i + 1], picture.palette[3 * i + 2]};
    std::vector<uint8_t> out;
    if (!EncodeRows(&picture, &settings, palette.data(), rows.data(), &out)) return {};
    return out;
}

namespace {
// Shifting keeps the output independent of the machine's byte order: 0x1234 in 2 bytes becomes 34
// 12.
void PutLE(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = (uint8_t)(v >> (8 * i));
}
}  // namespace

std::array<uint8_t, 44> WavHeader(const WavFormat& f, uint32_t data_bytes) {
    std::array<uint8_t, 44> h = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The RIFF size counts what follows its own field: 44 - 8 = 36 header bytes plus the data.
    PutLE(&h[4], 36 + data_bytes, 4);
    PutLE(&h[16], 16, 4);
    PutLE(&h[20], (uint32_t)f.tag, 2);
    PutLE(&h[22], (uint32_t)f.channels, 2);
    PutLE(&h[24], (uint32_t)f.rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
    PutLE(&h[28], (uint32_t)(f.rate * f.channels * f.bits / 8), 4);
    PutLE(&h[32], (uint32_t)(f.channels * f.bits / 8), 2);
    PutLE(&h[34], (uint32_t)f.bits, 2);
    std::memcpy(&h[36], "data", 4);
    PutLE(&h[40], data_bytes, 4);
    return h;
}

// `count` is samples over all channels, not frames: 3 stereo frames are count 6, 12 data bytes and
// a 56-byte result.
std::vector<uint8_t> EncodeWav(const int16_t* samples, size_t count, const WavFormat& format) {
    const auto header = WavHeader(format, (uint32_t)(count * 2));
    std::vector<uint8_t> out(header.begin(), header.end());
    out.resize(header.size() + count * 2);
    for (size_t i = 0; i < count; ++i) PutLE(&out[header.size() + 2 * i], (uint16_t)samples[i], 2);
    return out;
}

bool WavWriter::Open(const std::string& path, int rate, int channels) {
    // Finishes any earlier file before fopen, which would truncate it if the path is the same.
    Close();
    return Open(std::fopen(path.c_str(), "wb"), rate, channels);
}

// A null `file`, as from a failed fopen, ends here as false. The file should be at its start,
// because Close seeks to fixed offsets.
bool WavWriter::Open(FILE* file, int rate, int channels) {
    Close();
    file_ = file;
    if (!file_) return false;
    samples_ = 0;
    const auto header = WavHeader({channels, rate}, 0);
    return std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool WavWriter::Write(const int16_t* samples, size_t count) {
    if (!file_) return false;
    // Converts through a fixed buffer of 2048 samples, so a long call needs no allocation.
    uint8_t buf[4096];
    size_t done = 0;
    while (done < count) {
        size_t n = std::min(count - done, sizeof buf / 2);
        for (size_t i = 0; i < n; ++i) PutLE(buf + 2 * i, (uint16_t)samples[done + i], 2);
        if (std::fwrite(buf, 2, n, file_) != n) return false;
        done += n;
    }
    // Counted only once the whole call has succeeded; Close derives the header sizes from this.
    samples_ += count;
    return true;
}

// With nothing open it answers true, so the destructor can follow an explicit Close.
bool WavWriter::Close() {
    if (!file_) return true;
    // 36 + data must fit in 32 bits, so 2147483629 samples is the most. Beyond that the file is
    // closed with its sizes still zero.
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
    // `&=` does not short-circuit, so the file is closed even when patching a size failed.
    ok &= std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& pcm, int channels, int rate,
                                     float quality, int serial, const std::string& comment) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The channel test also guards the division by `channels` further down.
    if (channels <= 0 || vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    if (!comment.empty()) vorbis_comment_add_tag(&vc, "COMMENT", comment.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    std::vector<uint8_t> out;
    // A page points into the stream's own buffers, so its bytes are copied before libogg is asked
    // for another.
    auto emit = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet hdr, hdr_comment, hdr_code;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdr_comment, &hdr_code);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdr_comment);
    ogg_stream_packetin(&os, &hdr_code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) emit(og);   // the headers on pages of their own

    // Moves every block that is ready through analysis and bitrate management into packets, and
    // emits only the pages that are full. The rest waits for later packets or the final flush.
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
    // Whole frames only: 5 stereo samples make 2 frames and the last is dropped.
    const long frames = long(pcm.size() / channels);
    const long chunk = 1024;
    for (long pos = 0; pos < frames; pos += chunk) {
        // 2500 frames go in as 1024, 1024 and 452. It never reaches 0 here, which would tell the
        // encoder the stream has ended.
        long n = std::min(chunk, frames - pos);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = pcm[size_t(pos + i) * channels + c];
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);   // end of stream: the last granule position marks the exact length
    drain();
    while (ogg_stream_flush(&os, &og)) emit(og);

    // Torn down in reverse of the set-up, as the block and the dsp state refer to vi, which goes
    // last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
