#pragma once
// Internal to the platform: a parsed tracker module, as the loader makes it and the renderer plays
// it.
#include <dumb.h>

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

// True when `data` holds a complete 4-channel "M.K." module: header, patterns and sample data.
bool ValidModule(const uint8_t* data, size_t size);
