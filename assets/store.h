#pragma once
// The embedded-file store: named byte ranges that loaders open as read-only, seekable streams.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A read-only view of one registered file.
class Stream {
public:
    Stream(const uint8_t* data, int32_t size) : data_(data), size_(size) {}
    size_t Read(void* out, size_t bytes);          // returns the bytes read; 0 at the end
    bool Seek(int64_t offset, int whence);         // SEEK_SET / SEEK_CUR / SEEK_END; false if outside 0..size
    int64_t Tell() const { return pos_; }
    int64_t Size() const { return size_; }
    const uint8_t* Data() const { return data_; }  // the bytes where they lie
private:
    const uint8_t* data_;
    int64_t size_;
    int64_t pos_ = 0;
};

enum class OpenMode { Read, Write };

// Records (name, data, size); false, and nothing changes, when the name is already registered.
// The bytes are referred to, never copied: they must outlive the store.
bool AddFile(const std::string& name, const uint8_t* data, int32_t size);
// Opens a registered name (exact, case- and slash-sensitive) at position 0. Unknown names and
// Write give no stream.
std::unique_ptr<Stream> OpenFile(const std::string& name, OpenMode mode = OpenMode::Read);
// Registers the twelve built-in files in their fixed order.
void RegisterEmbeddedFiles();
// Forgets every registration (tests).
void ClearStore();
