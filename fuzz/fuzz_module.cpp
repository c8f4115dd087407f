// Module bytes through the layout check, DUMB's reader and a moment of rendering, since a module
// that parses is played.
#include <cstdint>
#include <vector>

#include "platform/core/audio/module_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MusicRef music = ParseModule(data, size);
    if (!music) return 0;
    ModuleRenderer r(music, 44100);
    std::vector<int16_t> buf(4096 * 2);
    for (int i = 0; i < 8; ++i) r.Render(buf.data(), 4096);
    return 0;
}
