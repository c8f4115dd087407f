// Module parsing: the layout checked, then DUMB reads it from memory.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "assets/store.h"
#include "platform/core/media/module.h"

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
