/*
 * Builds small PNG, WAV, Ogg Vorbis and module files in memory and reads real asset files from the
 * source tree, so tests have known input for the loaders. PNG and Ogg data come from the libpng
 * and libvorbis encoders, which append to a growing Bytes vector, while WAV and module files are
 * laid out field by field. The makers share no state, and each returns a whole file by value. A
 * failed PNG write or an asset that cannot be opened gives an empty vector.
 */
#include "fixtures.h"

#include <png.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// The output is memory, so there is nothing to flush. Without a callback libpng would use its
// default, which treats the io pointer as a stdio FILE.
void Flush(png_structp) {}

// Rows are packed before any libpng call, so the longjmp path crosses no live C++ object.
bool WritePng(const PngSpec* s, png_bytep* rows, Bytes* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in any call below jumps back here, and the caller sees false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, s->w, s->h, s->depth, s->color_type,
                 s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color pal[256];
    png_byte alphas[256];
    png_color_16 colour{};
    // For a palette picture trns holds one alpha per palette entry. Otherwise it names the one
    // colour that is transparent: one value for grey, three for RGB. The palette is flat, so 6
    // values make 2 colours; 256 is the most that fits.
    if (s->color_type == 3) {
        int n = (int)s->palette.size() / 3;
        for (int i = 0; i < n; ++i) pal[i] = {s->palette[3 * i], s->palette[3 * i + 1], s->palette[3 * i + 2]};
        png_set_PLTE(png, info, pal, n);
        if (!s->trns.empty()) {
            for (size_t i = 0; i < s->trns.size(); ++i) alphas[i] = (png_byte)s->trns[i];
            png_set_tRNS(png, info, alphas, (int)s->trns.size(), nullptr);
        }
    } else if (!s->trns.empty()) {
        if (s->color_type == 0) colour.gray = (png_uint_16)s->trns[0];
        else colour.red = (png_uint_16)s->trns[0], colour.green = (png_uint_16)s->trns[1],
             colour.blue = (png_uint_16)s->trns[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Low byte first: 44100 is 0xAC44 and goes out as 44 AC. Bits above the low 16 are dropped.
void Le16(Bytes& b, uint32_t v) { b.push_back(v & 255); b.push_back(v >> 8 & 255); }
void Le32(Bytes& b, uint32_t v) { Le16(b, v & 0xffff); Le16(b, v >> 16); }
void Tag(Bytes& b, const char* t) { for (int i = 0; i < 4; ++i) b.push_back((uint8_t)t[i]); }

}  // namespace

// Takes samples row by row with a pixel's channels side by side, and packs them to the PNG row
// layout.
Bytes MakePng(const PngSpec& s) {
    int samples = s.color_type == 2 ? 3 : s.color_type == 4 ? 2 : s.color_type == 6 ? 4 : 1;
    // Rounded up to whole bytes: 3 grey pixels at depth 1 need 3 bits, so 1 byte.
    size_t rowbytes = ((size_t)s.w * samples * s.depth + 7) / 8;
    std::vector<uint8_t> packed(rowbytes * s.h, 0);
    for (int y = 0; y < s.h; ++y) {
        for (int i = 0; i < s.w * samples; ++i) {
            int v = s.pixels[(size_t)y * s.w * samples + i];
            uint8_t* row = &packed[rowbytes * y];
            if (s.depth == 16) {
                row[2 * i] = (uint8_t)(v >> 8);
                row[2 * i + 1] = (uint8_t)v;
            } else if (s.depth == 8) {
                row[i] = (uint8_t)v;
            } else {
                // Below 8 bits the leftmost pixel takes the highest bits: at depth 2, sample 1
                // starts at bit 2 and is shifted left by 4. The bits are ORed in, so the row must
                // start as zeros and each value must fit its depth.
                int bit = i * s.depth;
                row[bit / 8] |= (uint8_t)(v << (8 - s.depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> rows(s.h);
    for (int y = 0; y < s.h; ++y) rows[y] = &packed[rowbytes * y];
    Bytes out;
    if (!WritePng(&s, rows.data(), &out)) out.clear();
    return out;
}

// Samples are interleaved and stored as two bytes each; bits and tag only fill header fields. The
// RIFF size leaves out its own first 8 bytes: 100 samples give 200 data bytes, a RIFF size of 236
// and a file of 244 bytes.
Bytes MakeWav(int channels, int rate, int bits, const std::vector<int16_t>& samples, int tag) {
    Bytes b;
    uint32_t data = (uint32_t)samples.size() * 2;
    Tag(b, "RIFF"); Le32(b, 36 + data); Tag(b, "WAVE");
    Tag(b, "fmt "); Le32(b, 16); Le16(b, tag); Le16(b, channels); Le32(b, rate);
    Le32(b, rate * channels * bits / 8); Le16(b, channels * bits / 8); Le16(b, bits);
    Tag(b, "data"); Le32(b, data);
    for (int16_t s : samples) Le16(b, (uint16_t)s);
    return b;
}

// Encodes a quiet sine per channel, with channel c at c + 1 times the base frequency, so the
// channels can be told apart.
Bytes MakeOgg(int channels, int rate, int frames) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    Bytes out;
    auto put = [&](ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    // Flushing forces the three header packets out now, so that audio starts on a fresh page as
    // Vorbis in Ogg requires.
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg)) put(pg);
    // The bound is inclusive to give one last pass with n = 0: 2500 frames go in as 1024, 1024,
    // 452 and then 0. That pass adds 1 to done, which ends the loop.
    for (int done = 0; done <= frames;) {
        int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = 0.5f * std::sin((done + i) * 0.05f * (c + 1));
        }
        vorbis_analysis_wrote(&vd, n);   // 0 marks the end
        done += n > 0 ? n : 1;
        // One write may complete no block or several, so both the blocks and their packets are
        // drained before more input goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &pg)) put(pg);
            }
        }
    }
    while (ogg_stream_flush(&os, &pg)) put(pg);
    // The block and the analysis state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The header is 20 title bytes, 31 sample records of 30 bytes, the length at 950, 128 orders from
// 952 and the tag at 1080. Orders limit patterns to 128. The file takes 1084 + 1024 * patterns +
// 32 bytes.
Bytes MakeModule(int patterns) {
    Bytes m(1084, 0);
    std::memcpy(m.data(), "fixture", 7);
    const int sample_len = 32;                   // bytes
    uint8_t* h = &m[20];                         // sample 1
    h[22] = 0; h[23] = sample_len / 2;           // length in words
    h[25] = 64;                                  // volume
    h[26] = 0; h[27] = 0; h[28] = 0; h[29] = sample_len / 2;   // loop over all of it
    for (int s = 1; s < 31; ++s) m[20 + 30 * s + 29] = 1;    // unused: loop length 1 word
    m[950] = (uint8_t)patterns;
    m[951] = 127;
    for (int i = 0; i < patterns; ++i) m[952 + i] = (uint8_t)i;
    std::memcpy(&m[1080], "M.K.", 4);
    for (int p = 0; p < patterns; ++p) {
        Bytes pat(1024, 0);
        for (int row = 0; row < 64; row += 16) {   // sample 1, period 428, channel 0
            // A row is 4 channels of 4 bytes, hence 16 bytes a row. Period 428 is 0x1AC, stored as
            // 1 and 172.
            uint8_t* n = &pat[row * 16];
            n[0] = 428 >> 8; n[1] = 428 & 255; n[2] = 1 << 4;
        }
        // ORed in, because the high half of this byte already holds the sample number: 0x10
        // becomes 0x1F.
        pat[2] |= 0x0f;   // row 0: speed 1, so a pattern lasts 64 ticks = 1.28 s
        pat[3] = 1;
        m.insert(m.end(), pat.begin(), pat.end());
    }
    // A square wave, 16 bytes at 100 and 16 at -100, looped for as long as the note sounds.
    for (int i = 0; i < sample_len; ++i) m.push_back(i < sample_len / 2 ? 100 : (uint8_t)-100);
    return m;
}

Bytes ReadAsset(const std::string& rel) {
    std::ifstream f(std::string(ZING_SOURCE_DIR) + "/assets/data/" + rel, std::ios::binary);
    if (!f) return {};
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
