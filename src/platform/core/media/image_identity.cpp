// Image serials and the release observer: how a display's caches learn that an image has gone.
#include <atomic>

#include "platform/image.h"

namespace {
std::atomic<uint64_t> next_serial{1};
// A plain pointer: images in static storage may be destroyed after any other static object.
void (*release_observer)(uint64_t) = nullptr;
}  // namespace

Image::Image() : serial_(next_serial++) {}

Image::Image(const Image& other)
    : width(other.width), height(other.height), frames(other.frames), handle_x(other.handle_x),
      handle_y(other.handle_y), filtered(other.filtered), rgba(other.rgba), serial_(next_serial++) {}

// The pixels change under the same serial: the old ones' cached copies must go.
Image& Image::operator=(const Image& other) {
    if (this == &other) return *this;
    if (release_observer) release_observer(serial_);
    width = other.width;
    height = other.height;
    frames = other.frames;
    handle_x = other.handle_x;
    handle_y = other.handle_y;
    filtered = other.filtered;
    rgba = other.rgba;
    serial_ = next_serial++;
    return *this;
}

Image::~Image() {
    if (release_observer) release_observer(serial_);
}

void SetImageReleaseObserver(void (*observer)(uint64_t)) {
    release_observer = observer;
}
