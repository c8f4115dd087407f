#pragma once
// The one PNG encoder, WAV writer and Ogg Vorbis encoder. The capture tool's frames and sound, the
// asset generator's files and the tests' loader inputs all come from here. No device, no clock: the
// same input gives the same bytes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The file's own colour type numbers.
enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngPicture {
    int width = 0, height = 0;
    PngColour colour = PngColour::Rgb;
    int depth = 8;                        // bits per sample, as the colour type allows (1 to 16)
    const uint8_t* rows = nullptr;        // packed rows, top first, PngRowBytes() each; 16-bit big-endian
    std::vector<uint8_t> palette;         // RGB triples (palette pictures)
    std::vector<uint8_t> palette_alpha;   // tRNS: alphas of the leading palette entries
    std::optional<std::array<uint16_t, 3>> key;   // tRNS: the transparent grey ([0]) or RGB colour
    bool interlaced = false;              // Adam7
};

// Deflate and filter choices; each left unset is libpng's own.
struct PngSettings {
    std::optional<int> level;       // 0-9
    std::optional<int> mem_level;   // 1-9
    std::optional<int> strategy;    // zlib's Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE ...
    std::optional<int> filters;     // mask of libpng's PNG_FILTER_* values
};

size_t PngRowBytes(int width, PngColour colour, int depth);
// One value per sample, row-major (palette: indices), packed into rows of `depth` bits per sample.
std::vector<uint8_t> PackPngSamples(const std::vector<int>& samples, int width, int height,
                                    PngColour colour, int depth);
// No time or text chunk, so the bytes depend on the pixels and settings alone. Empty when libpng
// refuses the picture (a depth its colour type cannot have, a palette too long ...).
std::vector<uint8_t> EncodePng(const PngPicture& picture, const PngSettings& settings = {});

struct WavFormat {
    int channels = 2, rate = 44100;
    int bits = 16;   // what the header claims; the samples are always written as 16-bit
    int tag = 1;     // format tag, 1 for PCM
};
// RIFF WAVE: a 16-byte "fmt " chunk, then the "data" chunk's header for `data_bytes`.
std::array<uint8_t, 44> WavHeader(const WavFormat& format, uint32_t data_bytes);
std::vector<uint8_t> EncodeWav(const int16_t* samples, size_t count, const WavFormat& format = {});

// A 16-bit PCM WAV file written as the samples arrive; the header's sizes are filled in by Close().
class WavWriter {
public:
    ~WavWriter() { Close(); }
    bool Open(const std::string& path, int rate, int channels);
    // The same into a file already open for writing, which the writer then owns and closes.
    bool Open(FILE* file, int rate, int channels);
    bool Write(const int16_t* samples, size_t count);   // false on a write error
    bool Close();   // false if the file could not be finished (or outgrew a WAV's 4 GB)

private:
    FILE* file_ = nullptr;
    uint64_t samples_ = 0;
};

// Ogg Vorbis of interleaved frames in [-1, 1], VBR at `quality` (-0.1 to 1). `serial` names the
// stream: a fixed one gives the same file on every run. A non-empty `comment` goes in as COMMENT.
// Empty when there are no channels or the encoder refuses them, the rate or the quality.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& pcm, int channels, int rate,
                                     float quality, int serial, const std::string& comment = {});
