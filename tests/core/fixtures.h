#pragma once
// Small pictures, sounds and modules made in memory for the loader tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/session/key_script.h"

using Bytes = std::vector<uint8_t>;

// A PNG of `w` x `h` in libpng colour type `color_type` (0 grey, 2 RGB, 3 palette, 4 grey+alpha,
// 6 RGBA) and `depth` bits; `pixels` holds one entry per sample, row-major (palette: indices).
// `palette` is RGB triples; `trns` is the transparency chunk (palette alphas, or one grey/RGB
// colour as 16-bit values).
struct PngSpec {
    int w = 1, h = 1, color_type = 2, depth = 8;
    std::vector<int> pixels;
    std::vector<uint8_t> palette;
    std::vector<int> trns;
    bool interlaced = false;
};
Bytes MakePng(const PngSpec& spec);

// RIFF WAVE with a 16-byte fmt chunk then a data chunk of 16-bit samples; `bits` and `tag` are only
// what the header claims.
Bytes MakeWav(int channels, int rate, int bits, const std::vector<int16_t>& samples, int tag = 1);
// Ogg Vorbis of `frames` frames of a sine tone.
Bytes MakeOgg(int channels, int rate, int frames);
// A 4-channel M.K. module of `patterns` patterns playing a looped square wave on channel 0.
Bytes MakeModule(int patterns);

// The repository's copy of an embedded file ("gfx/player.png"); empty when missing.
Bytes ReadAsset(const std::string& rel);

// A folder of its own under /tmp for a test's files, removed with everything in it at the end.
struct ScratchDir {
    std::string path;
    ScratchDir();
    ~ScratchDir();
    std::vector<std::string> Names() const;   // what it holds, without . and ..
};

// A key script from its text; a test fails (and goes on) where it does not parse.
KeyScript ParsedScript(const std::string& text);
