// Shared helpers of the asset generator: a fixed-seed random source, pixel buffers, small maths and
// the file writers (over the program's one PNG, WAV and Ogg Vorbis encoding). Everything here is
// deterministic: no clock, no global random state.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "encoders/encoders.h"

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

// SplitMix64: tiny, well mixed and the same on every platform, so every run writes the same bytes.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return uniform() * 2.0 - 1.0; }
};

inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double clampd(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline uint8_t to8(double v) { return uint8_t(std::lround(clampd(v, 0, 255))); }

// Smooth 2D value noise on an integer lattice hashed from a seed; fbm sums octaves of it.
double valueNoise(double x, double y, uint32_t seed);
double fbm(double x, double y, uint32_t seed, int octaves);

struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct ImageRGBA {
    int w = 0, h = 0;
    std::vector<RGBA> px;
    ImageRGBA(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_) {}
    RGBA& at(int x, int y) { return px[size_t(y) * w + x]; }
    const RGBA& at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// PNG writers; none writes a time chunk, so the output depends on the pixels alone.
bool writePngRGBA(const std::string& path, const ImageRGBA& img);
// RGB picture whose tRNS chunk names (0, 0, 0) as the transparent colour.
bool writePngRGBKeyed(const std::string& path, const ImageRGBA& img);
// 8-bit palette picture; `alpha` holds the leading tRNS entries (the rest are opaque).
bool writePngPalette(const std::string& path, int w, int h, int bitDepth,
                     const std::vector<uint8_t>& indices, const std::vector<RGBA>& palette,
                     const std::vector<uint8_t>& alpha);

// Ogg Vorbis with a fixed stream serial; `pcm` holds interleaved frames in [-1, 1].
bool writeOggVorbis(const std::string& path, const std::vector<float>& pcm, int channels,
                    int rate, float quality);
// RIFF WAVE, PCM 16-bit, exactly a "fmt " chunk of 16 bytes and a "data" chunk.
bool writeWav16(const std::string& path, const std::vector<float>& pcm, int channels, int rate);

// The generators, one per embedded file.
bool makeAsteroids(const std::string& path);
bool makePlayer(const std::string& path);
bool makeBullet(const std::string& path);
bool makeUfo(const std::string& path);
bool makeUfoBullet(const std::string& path);
bool makeLogo(const std::string& path);
bool makeFont(const std::string& path);
bool makePlayerFire(const std::string& path);
bool makeExplode(const std::string& path);
bool makeUfoHum(const std::string& path);
bool makePlayerDead(const std::string& path);
bool makeModule(const std::string& path);

// The pictures behind two of them, for the icon: the three rocks side by side (192 x 64) and the
// ship pointing right (32 x 32), transparent where alpha is 0.
ImageRGBA drawAsteroids();
ImageRGBA drawPlayer();
// The program's icon, size x size pixels: the ship large on a dark rounded square.
bool makeIcon(const std::string& path, int size);

}  // namespace assetgen
