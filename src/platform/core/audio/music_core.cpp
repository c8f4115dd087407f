// Module parsing (DUMB, from memory) and the looping renderer used by the music driver.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "assets/store.h"
#include "platform/core/audio/module_renderer.h"

namespace {
constexpr size_t kHeader = 1084;       // title, 31 sample headers, song length, restart, orders, tag
constexpr size_t kPatternBytes = 1024; // 64 rows x 4 channels x 4 bytes
}  // namespace

// DUMB accepts nearly any bytes as an old 15-sample module and reads past cut-off sample data as
// silence, so the layout is checked here first.
bool ValidModule(const uint8_t* d, size_t size) {
    if (size < kHeader || std::memcmp(d + 1080, "M.K.", 4) != 0) return false;
    int song_length = d[950];
    if (song_length < 1 || song_length > 128) return false;
    int patterns = 0;
    for (int i = 0; i < 128; ++i) {
        int p = d[952 + i];
        if (p > 63) return false;
        if (p + 1 > patterns) patterns = p + 1;
    }
    size_t need = kHeader + (size_t)patterns * kPatternBytes;
    for (int s = 0; s < 31; ++s) {
        const uint8_t* h = d + 20 + 30 * s;
        size_t len = (size_t)(h[22] << 8 | h[23]) * 2;
        need += len;
    }
    return size >= need;
}

MusicRef ParseModule(const uint8_t* data, size_t size) {
    if (!data || size > (size_t)LONG_MAX || !ValidModule(data, size)) return nullptr;
    DUMBFILE* f = dumbfile_open_memory(reinterpret_cast<const char*>(data), (long)size);
    if (!f) return nullptr;
    DUH* duh = dumb_read_mod(f);
    dumbfile_close(f);
    if (!duh) return nullptr;
    return std::make_shared<Music>(duh);
}

MusicRef LoadMusic(const std::string& name) {
    std::unique_ptr<Stream> in = OpenFile(name);
    if (!in) return nullptr;
    return ParseModule(in->Data(), (size_t)in->Size());
}

ModuleRenderer::ModuleRenderer(MusicRef music, int rate)
    : music_(std::move(music)), delta_(65536.0f / (rate > 0 ? rate : 44100)) {
    if (music_ && music_->duh) sr_ = duh_start_sigrenderer(music_->duh, 0, 2, 0);
}

ModuleRenderer::~ModuleRenderer() {
    if (sr_) duh_end_sigrenderer(sr_);
}

size_t ModuleRenderer::Render(int16_t* out, size_t frames) {
    size_t done = 0;
    while (sr_ && done < frames) {
        long chunk = (long)std::min<size_t>(frames - done, 1 << 16);
        const float volume = volume_.load(std::memory_order_relaxed);
        long n = duh_render(sr_, 16, 0, volume, delta_, chunk, out + done * 2);
        if (n <= 0) break;
        done += (size_t)n;
    }
    std::memset(out + done * 2, 0, (frames - done) * 2 * sizeof(int16_t));
    return done;
}
