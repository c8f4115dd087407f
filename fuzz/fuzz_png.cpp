// PNG bytes through the whole image path: decoding, masking and strip cutting.
#include <cstdint>

#include "assets/store.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    ClearStore();
    AddFile("f", data, (int32_t)size);
    if (ImageRef img = LoadImage("f")) MidHandle(*img);
    LoadImage("f", 0);
    LoadAnimImage("f", 8, 4, 1, 2);
    ClearStore();
    return 0;
}
