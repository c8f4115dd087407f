#pragma once
// The video's read-back: the 800 x 600 frame converted to YUV 4:2:0 by a fragment program (the
// encoder's own input, 1.5 bytes a pixel where RGBA takes 4), read into pixel buffer objects so
// that the copy overlaps the next frames' drawing. Desktop GL only (the page makes no video).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/frame_target.h"
#include "platform/gl/gl.h"

// I420: the luma plane (800 x 600), then the blue and the red difference (400 x 300 each);
// BT.601 studio range, each chroma sample from the 2 x 2 pixels it covers.
constexpr size_t kYuvFrameBytes = 800 * 600 * 3 / 2;

class YuvReader {
public:
    // In the current context; false where it lacks framebuffer objects, programs or pixel buffers.
    bool Make();
    void Free();
    bool Ready() const { return program_ != 0; }
    // Queues the conversion and read-back of `frame` (the frame target's texture); leaves the
    // window's framebuffer bound.
    void Start(GLuint frame);
    // The oldest queued frame, once more than `keep` are queued: false while there are not.
    bool Take(std::vector<uint8_t>& i420, size_t keep);
    // A frame could not be read (its pixel buffer would not map; the frame was given as zeros).
    bool Failed() const { return failed_; }

private:
    static constexpr int kSlots = 3;   // read-backs under way at most
    FrameTarget planes_;
    GLuint program_ = 0;
    GLuint quad_ = 0;
    GLuint buffers_[kSlots] = {};
    int first_ = 0, queued_ = 0;
    bool failed_ = false;
};
