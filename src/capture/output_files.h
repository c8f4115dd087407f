#pragma once
// What the capture tool writes: PNG pictures of frames and one 16-bit stereo WAV of the sound.
#include <cstdint>
#include <cstdio>
#include <string>

// Writes an RGBA picture (top row first) as an 8-bit RGB PNG. False on any error.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);

// A WAV file written as the samples arrive; the header's sizes are filled in by Close().
class WavWriter {
public:
    ~WavWriter() { Close(); }
    bool Open(const std::string& path, int rate, int channels);
    bool Write(const int16_t* samples, size_t count);   // false on a write error
    bool Close();   // false if the file could not be finished (or outgrew a WAV's 4 GB)

private:
    FILE* file_ = nullptr;
    uint64_t samples_ = 0;
};
