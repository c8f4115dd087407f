#pragma once
// Internal to the platform: the parsed module and a looping renderer over it, for the music
// driver and for offline capture.
#include <dumb.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/music.h"

struct Music {
    DUH* duh = nullptr;   // parsed once at load; read-only while it plays
    explicit Music(DUH* d) : duh(d) {}
    ~Music() { if (duh) unload_duh(duh); }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
};

// Renders `music` as 16-bit stereo at `rate` frames per second, looping for ever. Not thread-safe:
// one renderer belongs to one consumer, except SetVolume, which any thread may call while it renders.
class ModuleRenderer {
public:
    ModuleRenderer(MusicRef music, int rate);
    ~ModuleRenderer();
    ModuleRenderer(const ModuleRenderer&) = delete;
    ModuleRenderer& operator=(const ModuleRenderer&) = delete;

    // Fills `frames` interleaved stereo frames; returns how many were rendered (all of them unless
    // there is no music), the rest is silence.
    size_t Render(int16_t* out, size_t frames);
    void SetVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
    bool Valid() const { return sr_ != nullptr; }

private:
    MusicRef music_;   // keeps the DUH alive as long as its renderer
    DUH_SIGRENDERER* sr_ = nullptr;
    float delta_;
    std::atomic<float> volume_{1.0f};   // read by the rendering thread once a chunk
};

// True when `data` holds a complete 4-channel "M.K." module: header, patterns and sample data.
bool ValidModule(const uint8_t* data, size_t size);
