// RIFF WAVE bytes through the chunk parser, by way of the store and the format detection.
#include <cstdint>

#include "assets/store.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    DecodeWav(data, size, true);
    ClearStore();
    AddFile("f", data, (int32_t)size);
    LoadSound("f", false);
    ClearStore();
    return 0;
}
