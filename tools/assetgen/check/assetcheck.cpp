// assetcheck <datadir> [render.wav]: checks the twelve generated files for the properties the
// program depends on (sizes, formats, transparency, opaque boxes, lengths, module layout) and
// renders the module through DUMB, optionally to a WAV file for listening and inspection.
#include <dumb.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks a directory of generated pictures, sounds and one music module against fixed expectations
// and prints a line for each property. The main function compares the file sizes first, then runs
// the picture, Ogg, WAV and module checks in turn. Container facts such as chunks and headers are
// read from the raw bytes, while pixels and samples come from libpng, vorbisfile and DUMB. Each
// check reports through expect, which counts failures in this variable, and the count decides the
// exit status.
int failures = 0;

// A failure is only counted and the caller carries on, so one run reports as many problems as it
// can. A caller that cannot continue after a failed check has to return by itself.
void expect(bool ok, const std::string& what) {
    std::printf("  %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// A file that cannot be opened gives an empty vector and no error; in the size table it shows up
// as 0 bytes.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The top byte is widened before the shift, because a byte promotes to int and 255 << 24 does not
// fit one. PNG stores its numbers in this order, WAV in the opposite one.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

// The size, depth, colour type and the two chunk copies describe the picture as stored, while rgba
// has four bytes a pixel whatever the stored format. A type of -1 means that no IHDR chunk was
// met.
struct Png {
    int w = 0, h = 0, depth = 0, type = -1;
    std::vector<std::string> chunks;
    std::vector<uint8_t> trns, plte;
    std::vector<uint8_t> rgba;  // decoded, expanded to RGBA 8-bit
    bool has(const char* c) const {
        for (auto& s : chunks) if (s == c) return true;
        return false;
    }
};

// Reads the file twice: first its chunks by hand, since the decoded picture no longer shows how it
// was stored, then its pixels through libpng.
Png readPng(const std::string& path) {
    Png p;
    std::vector<uint8_t> b = readAll(path);
    // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data
    // and a 4-byte checksum, so the step is 12 plus the length: an IHDR of 13 bytes at 8 puts the
    // next chunk at 33.
    for (size_t i = 8; i + 8 <= b.size();) {
        uint32_t len = be32(&b[i]);
        std::string type(reinterpret_cast<const char*>(&b[i + 4]), 4);
        p.chunks.push_back(type);
        const uint8_t* d = &b[i + 8];
        if (type == "IHDR") p.w = int(be32(d)), p.h = int(be32(d + 4)), p.depth = d[8], p.type = d[9];
        if (type == "tRNS") p.trns.assign(d, d + len);
        if (type == "PLTE") p.plte.assign(d, d + len);
        i += 12 + len;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return p;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Together these turn every stored format into 8-bit RGBA. Expanding resolves palettes and
    // turns tRNS into alpha, and the filler gives alpha 255 to pictures without any. They must be
    // set before png_read_update_info, and the four bytes a pixel allotted below rely on them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    p.rgba.resize(size_t(p.w) * p.h * 4);
    std::vector<png_bytep> rows(p.h);
    // The row pointers lead into rgba, so libpng decodes straight into it; it must have its final
    // size before they are taken.
    for (int y = 0; y < p.h; ++y) rows[y] = &p.rgba[size_t(y) * p.w * 4];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return p;
}

// Edges are inclusive. An untouched box has its low edges huge and its high edges at -1, so the
// first pixel sets all four, and a negative x1 means that nothing was found.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// Finds the smallest box around the pixels of alpha 128 or more in one cell, in coordinates
// relative to that cell: in the asteroid frame starting at 64, a pixel at x 82 counts as 18. The
// cell must lie within the picture.
Box opaqueBox(const Png& p, int cx, int cy, int cw, int ch) {
    Box b;
    for (int y = cy; y < cy + ch; ++y)
        for (int x = cx; x < cx + cw; ++x)
            if (p.rgba[(size_t(y) * p.w + x) * 4 + 3] >= 128) {
                b.x0 = std::min(b.x0, x - cx), b.x1 = std::max(b.x1, x - cx);
                b.y0 = std::min(b.y0, y - cy), b.y1 = std::max(b.y1, y - cy);
            }
    return b;
}

// Some of the character cell checks compare this text with a literal, so its format is more than
// display.
std::string boxText(const Box& b) {
    char s[64];
    std::snprintf(s, sizeof s, "x%d-%d,y%d-%d", b.x0, b.x1, b.y0, b.y1);
    return s;
}

void checkPng(const std::string& dir, const char* name, int w, int h, int depth, int type) {
    std::printf("%s\n", name);
    Png p = readPng(dir + "/gfx/" + name);
    char s[128];
    std::snprintf(s, sizeof s, "%dx%d depth %d colour type %d (file %zu bytes)", p.w, p.h, p.depth,
                  p.type, readAll(dir + "/gfx/" + name).size());
    expect(p.w == w && p.h == h && p.depth == depth && p.type == type, s);
    // A tIME chunk holds the time of the last change, which would make files with the same picture
    // differ.
    expect(!p.has("tIME"), "no tIME chunk");
}

void expectBox(const Png& p, int cx, int cy, int cw, int ch, Box want, const char* what, bool exact) {
    Box b = opaqueBox(p, cx, cy, cw, ch);
    bool inside = b.x0 >= want.x0 && b.x1 <= want.x1 && b.y0 >= want.y0 && b.y1 <= want.y1;
    bool same = b.x0 == want.x0 && b.x1 == want.x1 && b.y0 == want.y0 && b.y1 == want.y1;
    expect(exact ? same : inside, std::string(what) + " opaque " + boxText(b) + (exact ? " == " : " within ") +
                                      boxText(want));
}

// Each picture's format is checked first, then its pixels. The widths written into the index
// arithmetic, such as 192, 32 and 640, repeat the ones given to checkPng and must change together
// with them.
void checkPictures(const std::string& dir) {
    checkPng(dir, "asteroids.png", 192, 64, 8, 6);
    {
        Png p = readPng(dir + "/gfx/asteroids.png");
        // The frames shrink from 53 x 59 over 27 x 30 to 13 x 15 opaque pixels.
        const Box want[3] = {{5, 2, 57, 60}, {18, 17, 44, 46}, {25, 25, 37, 39}};
        for (int k = 0; k < 3; ++k) {
            expectBox(p, k * 64, 0, 64, 64, want[k], ("frame " + std::to_string(k)).c_str(), true);
            // Only the count of partly transparent pixels is judged. The greys, taken from the red
            // channel of the mostly opaque pixels, are printed for information.
            int soft = 0, lo = 255, hi = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = k * 64; x < k * 64 + 64; ++x) {
                    const uint8_t* px = &p.rgba[(size_t(y) * 192 + x) * 4];
                    if (px[3] > 0 && px[3] < 255) ++soft;
                    if (px[3] >= 128) lo = std::min<int>(lo, px[0]), hi = std::max<int>(hi, px[0]);
                }
            expect(soft > 10, "frame " + std::to_string(k) + ": " + std::to_string(soft) +
                                  " partly transparent edge pixels, greys " + std::to_string(lo) + ".." +
                                  std::to_string(hi));
        }
    }
    checkPng(dir, "player.png", 32, 32, 8, 2);
    {
        Png p = readPng(dir + "/gfx/player.png");
        // In an RGB picture tRNS names one colour as transparent, with 16 bits for each channel,
        // hence six bytes; all zero means black.
        expect(p.trns.size() == 6 && std::all_of(p.trns.begin(), p.trns.end(), [](uint8_t v) { return v == 0; }),
               "tRNS names (0,0,0)");
        expectBox(p, 0, 0, 32, 32, {0, 6, 31, 25}, "ship", true);
        auto opaque = [&](int x, int y) { return p.rgba[(size_t(y) * 32 + x) * 4 + 3] == 255; };
        // The box alone would accept any shape that touches its four edges, so this and the next
        // two checks sample the outline: nose, tail and hull.
        expect(opaque(30, 15) && opaque(31, 16) && opaque(31, 15) && opaque(30, 16) && !opaque(31, 14) &&
                   !opaque(31, 17),
               "nose tip x30-31,y15-16");
        bool tail = true;
        for (int y = 14; y <= 18; ++y) for (int x = 0; x <= 4; ++x) tail = tail && opaque(x, y);
        expect(tail && !opaque(0, 13) && !opaque(0, 19), "tail stub x0-4,y14-18");
        bool hull = true;
        for (int x = 7; x <= 12; ++x) hull = hull && opaque(x, 7) && opaque(x, 24);
        expect(hull, "hull spans y7-24 at x7-12");
        // Pure black is transparent here, so a dark pixel that should stay visible needs another
        // colour; (0,0,1) is the nearest to it.
        int darkOnes = 0;
        for (int i = 0; i < 32 * 32; ++i) {
            const uint8_t* px = &p.rgba[size_t(i) * 4];
            if (px[0] == 0 && px[1] == 0 && px[2] == 1 && px[3] == 255) ++darkOnes;
        }
        expect(darkOnes > 0, std::to_string(darkOnes) + " opaque (0,0,1) pixels");
    }
    // Every pixel is judged, and no soft edge is allowed: alpha is 255 within the dot and 0
    // outside it. For the bullet the dot covers x 33 to 37, up to the last column of a picture 38
    // wide.
    auto dotCheck = [&](const char* name, int w, int dx, int dy) {
        checkPng(dir, name, w, 32, 8, 6);
        Png p = readPng(dir + "/gfx/" + name);
        bool ok = true;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t a = p.rgba[(size_t(y) * w + x) * 4 + 3];
                bool inDot = x >= dx && x < dx + 5 && y >= dy && y < dy + 5;
                ok = ok && (inDot ? a == 255 : a == 0);
            }
        char s[96];
        std::snprintf(s, sizeof s, "hard 5x5 dot at x%d-%d,y%d-%d, all else alpha 0", dx, dx + 4, dy, dy + 4);
        expect(ok, s);
    };
    dotCheck("bullet.png", 38, 33, 13);
    checkPng(dir, "ufo.png", 32, 32, 8, 6);
    {
        Png p = readPng(dir + "/gfx/ufo.png");
        expectBox(p, 0, 0, 32, 32, {1, 5, 29, 27}, "saucer", true);
    }
    dotCheck("UfoBullet.png", 32, 14, 13);
    checkPng(dir, "quarnelith.png", 320, 67, 8, 3);
    {
        Png p = readPng(dir + "/gfx/quarnelith.png");
        expect(p.plte.size() == 256 * 3, "palette of " + std::to_string(p.plte.size() / 3) + " colours");
        // In a palette picture tRNS holds one alpha for each index and may be shorter than the
        // palette, the rest being opaque. The loop therefore goes by the length found.
        bool trnsOk = !p.trns.empty() && p.trns[0] == 0;
        for (size_t i = 1; i < p.trns.size(); ++i) trnsOk = trnsOk && p.trns[i] == 255;
        expect(trnsOk, "tRNS: index 0 transparent, others opaque (" + std::to_string(p.trns.size()) + " entries)");
        expectBox(p, 0, 0, 320, 67, {49, 4, 266, 64}, "logo", true);
        bool binary = true;
        for (size_t i = 3; i < p.rgba.size(); i += 4) binary = binary && (p.rgba[i] == 0 || p.rgba[i] == 255);
        expect(binary, "alpha only 0 or 255");
    }
    checkPng(dir, "chars.png", 640, 16, 1, 3);
    {
        Png p = readPng(dir + "/gfx/chars.png");
        expect(p.plte == std::vector<uint8_t>{0, 0, 0, 80, 112, 160}, "palette black, (80,112,160)");
        expect(!p.has("tRNS"), "no tRNS");
        // Without tRNS every pixel is opaque, so alpha cannot tell a glyph from its background.
        // The red channel can: it is 0 for the first palette colour and 80 for the second.
        auto on = [&](int k, int x, int y) { return p.rgba[(size_t(y) * 640 + k * 16 + x) * 4] != 0; };
        bool edges = true;
        for (int k = 0; k < 40; ++k)
            for (int i = 0; i < 16; ++i) edges = edges && !on(k, 15, i) && !on(k, i, 15);
        expect(edges, "last row and column of every cell empty");
        auto cellBox = [&](int k) {
            Box b;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (on(k, x, y)) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y),
                                     b.y1 = std::max(b.y1, y);
            return b;
        };
        // In an empty cell the loops do not run, as the box's low edges lie above its high ones;
        // the final test keeps such a cell from passing as solid.
        auto solid = [&](int k) {
            Box b = cellBox(k);
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x) if (!on(k, x, y)) return false;
            return b.x1 >= 0;
        };
        Box b31 = cellBox(31), b32 = cellBox(32), b33 = cellBox(33), b39 = cellBox(39);
        expect(solid(31) && boxText(b31) == "x0-13,y1-14", "cell 31 solid " + boxText(b31));
        expect(solid(32) && b32.y0 == 5 && b32.y1 == 8, "cell 32 bar " + boxText(b32));
        expect(solid(33) && boxText(b33) == "x6-9,y12-14", "cell 33 block " + boxText(b33));
        expect(b39.x1 < 0, "cell 39 empty");
        bool letters = true;
        for (int k = 0; k < 39; ++k) letters = letters && cellBox(k).x1 >= 0;
        expect(letters, "cells 0-38 hold a glyph");
    }
}

// The length counts frames, one sample for each of the two channels: 23416 frames at 22050 Hz last
// about 1.06 seconds.
void checkOgg(const std::string& dir, const char* name, long frames) {
    std::printf("%s\n", name);
    std::string path = dir + "/snd/" + name;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        expect(false, "opens as Ogg Vorbis");
        return;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    long total = long(ov_pcm_total(&vf, -1));
    char s[160];
    std::snprintf(s, sizeof s, "%d ch, %ld Hz, ov_pcm_total %ld (file %zu bytes)", vi->channels, vi->rate, total,
                  readAll(path).size());
    expect(vi->channels == 2 && vi->rate == 22050 && total == frames, s);
    std::vector<int16_t> pcm;
    char buf[8192];
    int bs = 0;
    long n;
    // Asks for little-endian signed 16-bit samples. A call may return fewer bytes than the buffer
    // holds, and 0 or a negative value ends the loop; a stream that breaks off early then fails
    // the frame count below.
    while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs)) > 0) {
        const int16_t* p = reinterpret_cast<const int16_t*>(buf);
        pcm.insert(pcm.end(), p, p + n / 2);
    }
    ov_clear(&vf);
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
    int headMax = 0, tailMax = 0;
    // The channels alternate, so eight values are four frames. A sound that starts or stops far
    // from zero clicks, hence the limit of 600 at both ends.
    for (size_t i = 0; i < 8 && i < pcm.size(); ++i) headMax = std::max(headMax, std::abs(int(pcm[i])));
    // With fewer than eight values the unsigned subtraction wraps to a huge index and the loop
    // does not run.
    for (size_t i = pcm.size() - 8; i < pcm.size(); ++i) tailMax = std::max(tailMax, std::abs(int(pcm[i])));
    std::snprintf(s, sizeof s, "decoded %zu frames, peak %d, first/last samples within %d/%d", pcm.size() / 2, peak,
                  headMax, tailMax);
    expect(long(pcm.size() / 2) == frames && headMax < 600 && tailMax < 600, s);
}

void checkWav(const std::string& dir, const char* name, uint32_t dataBytes, bool loop) {
    std::printf("%s\n", name);
    std::vector<uint8_t> b = readAll(dir + "/snd/" + name);
    // The header is exactly 44 bytes with no further chunks. Its RIFF size leaves out the first 8
    // bytes of the file, and 88200 bytes a second is 44100 samples of two bytes.
    bool layout = b.size() == 44 + dataBytes && !std::memcmp(&b[0], "RIFF", 4) && le32(&b[4]) == b.size() - 8 &&
                  !std::memcmp(&b[8], "WAVE", 4) && !std::memcmp(&b[12], "fmt ", 4) && le32(&b[16]) == 16 &&
                  le16(&b[20]) == 1 && le16(&b[22]) == 1 && le32(&b[24]) == 44100 && le32(&b[28]) == 88200 &&
                  le16(&b[32]) == 2 && le16(&b[34]) == 16 && !std::memcmp(&b[36], "data", 4) &&
                  le32(&b[40]) == dataBytes;
    expect(layout, "RIFF/WAVE, 16-byte fmt (PCM 16-bit mono 44100), data " + std::to_string(le32(&b[40])) +
                       " bytes, file " + std::to_string(b.size()) + " bytes");
    size_t n = (b.size() - 44) / 2;
    auto at = [&](size_t i) { return int(int16_t(le16(&b[44 + 2 * i]))); };
    int peak = 0, maxStep = 0;
    for (size_t i = 0; i < n; ++i) {
        peak = std::max(peak, std::abs(at(i)));
        if (i) maxStep = std::max(maxStep, std::abs(at(i) - at(i - 1)));
    }
    // When the sound loops, its last sample is followed by its first. A step there no larger than
    // the largest one inside does not stand out, so a loop need not end near zero as a single
    // sound must.
    int joinStep = std::abs(at(0) - at(n - 1));
    char s[160];
    if (loop) {
        std::snprintf(s, sizeof s, "peak %d; loop join step %d vs largest step inside %d", peak, joinStep, maxStep);
        expect(joinStep <= maxStep, s);
    } else {
        std::snprintf(s, sizeof s, "peak %d; first %d, last %d", peak, at(0), at(n - 1));
        expect(std::abs(at(0)) < 600 && std::abs(at(n - 1)) < 600, s);
    }
}

// The layout is a 20-byte title, 31 sample headers of 30 bytes up to 950, the song length, the
// restart byte, 128 orders from 952, the tag at 1080, then patterns and sample data. A file
// shorter than 1084 bytes ends the check before these offsets are read.
void checkModule(const std::string& dir, const char* wavOut) {
    std::printf("wuxaintro.mod\n");
    std::vector<uint8_t> b = readAll(dir + "/snd/wuxaintro.mod");
    expect(b.size() == 10054, "file " + std::to_string(b.size()) + " bytes");
    if (b.size() < 1084) return;
    expect(!std::memcmp(&b[1080], "M.K.", 4), "\"M.K.\" at 1080");
    bool orders = b[950] == 8;
    for (int i = 0; i < 128; ++i) orders = orders && b[952 + i] == (i < 8 ? i : 0);
    expect(orders, "song length 8, orders 0..7, rest 0; restart byte " + std::to_string(b[951]));
    int used = 0, shortLooped = 0, total = 0;
    std::string list;
    for (int i = 0; i < 31; ++i) {
        const uint8_t* h = &b[20 + i * 30];
        // Lengths and loop points are stored as big-endian counts of 16-bit words, so they are
        // doubled to give bytes.
        int len = (h[22] << 8 | h[23]) * 2, ls = (h[26] << 8 | h[27]) * 2, ll = (h[28] << 8 | h[29]) * 2;
        if (!len) continue;
        ++used;
        total += len;
        // A loop length of one word, 2 bytes, is how the format marks a sample that does not loop.
        bool looped = ll > 2;
        if (looped && len >= 34 && len <= 44 && ls + ll <= len) ++shortLooped;
        // The fine tune is a signed 4-bit number; shifting it up and back down extends the sign,
        // so that 15 is printed as -1.
        list += " " + std::to_string(len) + (looped ? "L" : "") + "(ft" + std::to_string(int8_t(h[24] << 4) >> 4) +
                ",v" + std::to_string(h[25]) + ")";
    }
    expect(used == 7 && shortLooped == 6 && total == 778, "samples:" + list + " total " + std::to_string(total));
    int maxPat = 0;
    for (int i = 0; i < 8; ++i) maxPat = std::max(maxPat, int(b[952 + i]));
    // A pattern is 64 rows of 4 channels at 4 bytes, 1024 in all. Eight of them give 1084 + 8192 +
    // 778 = 10054, the file size expected above.
    expect(1084 + (maxPat + 1) * 1024 + total == int(b.size()), "layout 1084 + 8*1024 + samples");

    DUMBFILE* df = dumbfile_open_memory(reinterpret_cast<const char*>(b.data()), long(b.size()));
    DUH* duh = df ? dumb_read_mod(df) : nullptr;
    expect(duh != nullptr, "DUMB reads it");
    if (!duh) return;
    // DUMB counts time in units of 1/65536 second, here and in the step handed to duh_render.
    long len = duh_get_length(duh);
    std::printf("  DUMB length %.2f s\n", len / 65536.0);
    DUH_SIGRENDERER* sr = duh_start_sigrenderer(duh, 0, 2, 0);
    const int rate = 44100;
    const long frames = long(len / 65536.0 * rate * 2 + rate * 4);  // twice through and past the loop
    std::vector<int16_t> out(size_t(frames) * 2);
    long done = 0;
    while (done < frames) {
        long want = std::min(4096L, frames - done);
        // The renderer keeps its position between calls. It returns frames, not samples, so the
        // place in the stereo buffer is twice the count done so far.
        long got = duh_render(sr, 16, 0, 1.0f, 65536.0f / rate, want, &out[size_t(done) * 2]);
        if (got <= 0) break;
        done += got;
    }
    // The renderer works on the loaded module and has to end before that is unloaded.
    duh_end_sigrenderer(sr);
    unload_duh(duh);
    dumbfile_close(df);
    double sum = 0;
    int peak = 0, clip = 0;
    for (long i = 0; i < done * 2; ++i) {
        sum += double(out[i]) * out[i];
        peak = std::max(peak, std::abs(int(out[i])));
        if (std::abs(int(out[i])) >= 32767) ++clip;
    }
    // Largest step between neighbouring samples around the loop point vs the rest of the song.
    long loopAt = long(len / 65536.0 * rate);
    int stepLoop = 0, stepAll = 0;
    for (long i = 1; i < done; ++i) {
        // Compares each sample with the one before it in the same channel, two places back, and
        // takes the larger step of the two channels.
        int d = std::max(std::abs(out[i * 2] - out[i * 2 - 2]), std::abs(out[i * 2 + 1] - out[i * 2 - 1]));
        stepAll = std::max(stepAll, d);
        // The window reaches 882 frames, or 20 ms, to either side of the loop point.
        if (std::labs(i - loopAt) < rate / 50) stepLoop = std::max(stepLoop, d);
    }
    char s[200];
    std::snprintf(s, sizeof s, "rendered %ld frames: rms %.0f, peak %d, clipped %d; step at loop %d, largest %d", done,
                  std::sqrt(sum / (done * 2.0)), peak, clip, stepLoop, stepAll);
    expect(done == frames && peak > 3000 && clip == 0 && stepLoop <= stepAll, s);
    if (wavOut) {
        FILE* f = std::fopen(wavOut, "wb");
        // A frame is two channels of 16 bits, 4 bytes; the same figure gives the byte rate and
        // block size in the header.
        uint32_t bytes = uint32_t(done * 4);
        auto w32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto w16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        std::fwrite("RIFF", 1, 4, f); w32(36 + bytes); std::fwrite("WAVEfmt ", 1, 8, f);
        w32(16); w16(1); w16(2); w32(rate); w32(rate * 4); w16(4); w16(16);
        std::fwrite("data", 1, 4, f); w32(bytes);
        std::fwrite(out.data(), 2, size_t(done) * 2, f);
        std::fclose(f);
    }
}

}  // namespace

// Exits with 2 for a missing argument, 1 when a check failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <datadir> [render.wav]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::printf("file sizes\n");
    // The sizes of the two WAV files are the data lengths passed to checkWav below plus the
    // 44-byte header: 34028 + 44 = 34072.
    const std::pair<const char*, size_t> sizes[] = {
        {"gfx/asteroids.png", 7574}, {"gfx/player.png", 1116},      {"gfx/bullet.png", 2876},
        {"gfx/ufo.png", 2239},       {"gfx/UfoBullet.png", 1043},   {"snd/playerfire.ogg", 20604},
        {"snd/explode.ogg", 20832},  {"snd/ufo.wav", 34072},        {"snd/playerdead.wav", 54336},
        {"gfx/quarnelith.png", 7098}, {"gfx/chars.png", 582},       {"snd/wuxaintro.mod", 10054},
    };
    for (auto& [name, n] : sizes) {
        size_t got = readAll(dir + "/" + name).size();
        expect(got == n, std::string(name) + " " + std::to_string(got) + " bytes (table " + std::to_string(n) + ")");
    }
    checkPictures(dir);
    checkOgg(dir, "playerfire.ogg", 23416);
    checkOgg(dir, "explode.ogg", 28546);
    checkWav(dir, "ufo.wav", 34028, true);
    checkWav(dir, "playerdead.wav", 54292, false);
    checkModule(dir, argc > 2 ? argv[2] : nullptr);
    std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "all good", failures);
    return failures ? 1 : 0;
}
