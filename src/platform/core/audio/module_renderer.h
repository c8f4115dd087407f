#pragma once
// A looping renderer over a parsed module, for the music driver and for offline capture.
#include <dumb.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/core/media/module.h"
#include "platform/music.h"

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
