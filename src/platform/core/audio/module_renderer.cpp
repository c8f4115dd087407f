// The looping renderer of a parsed module, for the music driver and for offline capture.
#include "platform/core/audio/module_renderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

ModuleRenderer::ModuleRenderer(MusicRef music, int rate)
    : music_(std::move(music)), delta_(65536.0f / (rate > 0 ? rate : 44100)) {
    // Without a module sr_ stays null, and Render then gives silence and returns 0.
    if (music_ && music_->duh) sr_ = duh_start_sigrenderer(music_->duh, 0, 2, 0);
}

ModuleRenderer::~ModuleRenderer() {
    if (sr_) duh_end_sigrenderer(sr_);
}

size_t ModuleRenderer::Render(int16_t* out, size_t frames) {
    size_t done = 0;
    while (sr_ && done < frames) {
        // Long requests go in chunks of at most 65536 frames; the volume is read again for each,
        // so a change takes effect at the next chunk.
        long chunk = (long)std::min<size_t>(frames - done, 1 << 16);
        const float volume = volume_.load(std::memory_order_relaxed);
        long n = duh_render(sr_, 16, 0, volume, delta_, chunk, out + done * 2);
        if (n <= 0) break;
        done += (size_t)n;
    }
    // Fills what was not rendered, so the caller's whole buffer is always written.
    std::memset(out + done * 2, 0, (frames - done) * 2 * sizeof(int16_t));
    return done;
}
