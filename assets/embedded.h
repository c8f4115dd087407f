#pragma once
// The files built into the executable, in registration order.
#include <cstdint>

struct EmbeddedFile {
    const char* name;            // store name, backslashes, exact case
    const unsigned char* data;   // lies in the executable; never copied
    int32_t size;
};
extern const EmbeddedFile kEmbeddedFiles[];
extern const int kEmbeddedFileCount;
