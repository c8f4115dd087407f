// Ogg Vorbis bytes through vorbisfile and our stream callbacks.
#include <cstdint>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeOgg(data, size, false);
    return 0;
}
