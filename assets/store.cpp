/*
 * Keeps a map from names to byte ranges owned elsewhere and gives each open its own cursor over
 * them. Registration fills the map, and OpenFile searches it. The stream it returns holds the
 * pointer and size itself, so clearing the map does not disturb streams already open.
 */
#include "assets/store.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "assets/embedded.h"

namespace {

struct Entry {
    const uint8_t* data;
    int32_t size;
};

// Filled once at start-up on the main thread, read-only afterwards: no locking.
std::map<std::string, Entry>& Files() {
    // Built on first use, so registering works even during static initialisation.
    static std::map<std::string, Entry> files;
    return files;
}

}  // namespace

size_t Stream::Read(void* out, size_t bytes) {
    int64_t left = size_ - pos_;
    if (left <= 0 || bytes == 0) return 0;
    size_t n = bytes < (uint64_t)left ? bytes : (size_t)left;
    std::memcpy(out, data_ + pos_, n);
    pos_ += (int64_t)n;
    return n;
}

bool Stream::Seek(int64_t offset, int whence) {
    int64_t base;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = pos_; break;
        case SEEK_END: base = size_; break;
        default: return false;
    }
    // Offsets come from decoders fed untrusted bytes: keep the sum from overflowing.
    if (offset < -size_ - 1 || offset > size_ + 1) return false;
    // With a size of 100, offsets from -101 to 101 get here and the sum stays within -101 to 201;
    // a refused seek leaves the position where it was.
    int64_t to = base + offset;
    if (to < 0 || to > size_) return false;
    pos_ = to;
    return true;
}

bool AddFile(const std::string& name, const uint8_t* data, int32_t size) {
    if (size < 0 || (data == nullptr && size > 0)) return false;
    return Files().emplace(name, Entry{data, size}).second;
}

std::unique_ptr<Stream> OpenFile(const std::string& name, OpenMode mode) {
    if (mode != OpenMode::Read) return nullptr;
    auto& files = Files();
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    return std::make_unique<Stream>(it->second.data, it->second.size);
}

void RegisterEmbeddedFiles() {
    for (int i = 0; i < kEmbeddedFileCount; ++i)
        AddFile(kEmbeddedFiles[i].name, kEmbeddedFiles[i].data, kEmbeddedFiles[i].size);
}

void ClearStore() { Files().clear(); }
