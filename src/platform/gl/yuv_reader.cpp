/*
 * Turns the frame texture into I420 video bytes on the GPU and reads them back without stalling
 * the drawing. Start draws the conversion into the planes target and queues a copy into the next
 * pixel buffer of a ring; Take maps the oldest queued buffer and copies it out. The ring is
 * `first_`, the oldest slot, and `queued_`, how many wait. Make has to succeed before Start; under
 * Emscripten it returns false, and Start and Take do nothing.
 */
#include "platform/gl/yuv_reader.h"

#include <cstring>

#include "platform/gl/glsl.h"

namespace {

// The planes as one 200 x 900 RGBA picture whose GL rows, bottom first, are the I420 buffer's
// rows of 800 bytes: rows 0-599 luma (four pixels a texel), 600-749 blue, 750-899 red difference
// (two chroma rows of 400 samples in each).
constexpr int kPlanesWidth = 200, kPlanesHeight = 900;

// Passes no coordinates on: the fragment program finds its place in the planes from gl_FragCoord.
const char* kVertex = R"(
attribute vec2 position;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Exact levels in, each value rounded once. The frame texture's row 0 is the picture's bottom.
const char* kFragment = R"(
uniform sampler2D frame;
vec3 Pixel(float x, float y) {
    return floor(texture2D(frame, vec2(x + 0.5, 599.5 - y) / vec2(800.0, 600.0)).rgb * 255.0 + 0.5);
}
float Luma(vec3 c) {
    return floor(16.5 + dot(c, vec3(65.481, 128.553, 24.966) / 255.0)) / 255.0;
}
float Chroma(float x, float y, vec3 weights) {
    vec3 c = (Pixel(2.0 * x, 2.0 * y) + Pixel(2.0 * x + 1.0, 2.0 * y) + Pixel(2.0 * x, 2.0 * y + 1.0) +
              Pixel(2.0 * x + 1.0, 2.0 * y + 1.0)) * 0.25;
    return floor(128.5 + dot(c, weights / 255.0)) / 255.0;
}
void main() {
    float col = floor(gl_FragCoord.x), row = floor(gl_FragCoord.y);
    if (row < 600.0) {
        float x = col * 4.0;
        gl_FragColor = vec4(Luma(Pixel(x, row)), Luma(Pixel(x + 1.0, row)), Luma(Pixel(x + 2.0, row)),
                            Luma(Pixel(x + 3.0, row)));
        return;
    }
    bool blue = row < 750.0;
    vec3 weights = blue ? vec3(-37.797, -74.203, 112.0) : vec3(112.0, -93.786, -18.214);
    float k = row - (blue ? 600.0 : 750.0);
    float y = 2.0 * k + (col >= 100.0 ? 1.0 : 0.0);
    float x = mod(col, 100.0) * 4.0;
    gl_FragColor = vec4(Chroma(x, y, weights), Chroma(x + 1.0, y, weights), Chroma(x + 2.0, y, weights),
                        Chroma(x + 3.0, y, weights));
}
)";

constexpr const char* kAttributes[] = {"position", nullptr};
constexpr float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

#ifndef __EMSCRIPTEN__
constexpr GLenum kPackBuffer = 0x88EB;   // GL_PIXEL_PACK_BUFFER
constexpr GLenum kStreamRead = 0x88E1;   // GL_STREAM_READ
constexpr GLenum kReadOnly = 0x88B8;     // GL_READ_ONLY
// Shared by all readers and filled by LoadPixelBuffers, which Make runs before any of them is
// called.
PFNGLGENBUFFERSPROC genBuffers;
PFNGLBINDBUFFERPROC bindBuffer;
PFNGLBUFFERDATAPROC bufferData;
PFNGLDELETEBUFFERSPROC deleteBuffers;
PFNGLMAPBUFFERPROC mapBuffer;
PFNGLUNMAPBUFFERPROC unmapBuffer;

// One missing function fails the whole load, so the code after Make calls them without a test.
bool LoadPixelBuffers() {
    genBuffers = (PFNGLGENBUFFERSPROC)GlFunction("glGenBuffers");
    bindBuffer = (PFNGLBINDBUFFERPROC)GlFunction("glBindBuffer");
    bufferData = (PFNGLBUFFERDATAPROC)GlFunction("glBufferData");
    deleteBuffers = (PFNGLDELETEBUFFERSPROC)GlFunction("glDeleteBuffers");
    mapBuffer = (PFNGLMAPBUFFERPROC)GlFunction("glMapBuffer");
    unmapBuffer = (PFNGLUNMAPBUFFERPROC)GlFunction("glUnmapBuffer");
    return genBuffers && bindBuffer && bufferData && deleteBuffers && mapBuffer && unmapBuffer;
}
#endif

}  // namespace

// A failure at any step goes through Free, so a later call starts again from nothing.
bool YuvReader::Make() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (program_) return true;
    if (!LoadPixelBuffers() || !glsl::Load() || !planes_.Make(GL_RGBA, kPlanesWidth, kPlanesHeight)) {
        Free();
        return false;
    }
    program_ = glsl::Build(kVertex, kFragment, kAttributes);
    if (!program_) {
        Free();
        return false;
    }
    glsl::Use(program_);
    glsl::Set(glsl::Uniform(program_, "frame"), 0);
    quad_ = glsl::NewBuffer();
    glsl::BindBuffer(quad_);
    glsl::Fill(kQuad, sizeof kQuad);
    genBuffers(kSlots, buffers_);
    for (GLuint b : buffers_) {
        bindBuffer(kPackBuffer, b);
        // Storage only, no contents: glReadPixels needs room for 200 * 900 * 4 = 720000 bytes
        // already there.
        bufferData(kPackBuffer, (GLsizeiptr)kYuvFrameBytes, nullptr, kStreamRead);
    }
    // While a pack buffer is bound, any glReadPixels takes its pointer as an offset into that
    // buffer.
    bindBuffer(kPackBuffer, 0);
    planes_.Bind(true);
    return true;
#endif
}

void YuvReader::Free() {
#ifndef __EMSCRIPTEN__
    // Free also runs after a failed load, when deleteBuffers may be null; no buffers exist then,
    // and this test skips the call.
    if (buffers_[0]) deleteBuffers(kSlots, buffers_);
#endif
    for (GLuint& b : buffers_) b = 0;
    glsl::Delete(program_);
    glsl::DeleteBuffer(quad_);
    planes_.Free();
    program_ = quad_ = 0;
    // Frames queued but not taken are dropped.
    first_ = queued_ = 0;
    failed_ = false;
}

// With every slot waiting, the frame is skipped and nothing is overwritten.
void YuvReader::Start(GLuint frame) {
#ifndef __EMSCRIPTEN__
    if (queued_ == kSlots) return;   // the caller takes before it starts more
    planes_.Bind(false);
    // One pixel per texel of the planes, so gl_FragCoord counts columns 0-199 and rows 0-899.
    // Column 100 of row 600 is byte 600 * 800 + 400 = 480400, the start of the second blue row.
    glViewport(0, 0, kPlanesWidth, kPlanesHeight);
    glDisable(GL_SCISSOR_TEST);
    // Alpha carries every fourth sample here, so blending would corrupt the bytes.
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, frame);
    // The filter stays with the texture, and DrawLetterboxed may have left it linear.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glsl::Use(program_);
    glsl::BindBuffer(quad_);
    glsl::Arrays(1);
    glsl::Attribute(0, 2, GL_FLOAT, 2 * sizeof(float), 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Into the pixel buffer: the call returns at once, the copy waits for the drawing.
    bindBuffer(kPackBuffer, buffers_[(first_ + queued_) % kSlots]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With the pack buffer bound, null means offset 0 in it. Rows come bottom first, and the
    // program puts the picture's top line in row 0.
    glReadPixels(0, 0, kPlanesWidth, kPlanesHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    bindBuffer(kPackBuffer, 0);
    ++queued_;
    planes_.Bind(true);
#else
    (void)frame;
#endif
}

// Takes the oldest frame only while more than `keep` are queued: with `keep` 1, one queued frame
// gives false, two give the older. Mapping waits for an unfinished copy, so a larger `keep` leaves
// the GPU more time.
bool YuvReader::Take(std::vector<uint8_t>& i420, size_t keep) {
#ifndef __EMSCRIPTEN__
    if (queued_ == 0 || (size_t)queued_ <= keep) return false;
    bindBuffer(kPackBuffer, buffers_[first_]);
    const void* data = mapBuffer(kPackBuffer, kReadOnly);
    i420.resize(kYuvFrameBytes);
    // Copied out before the unmap, which ends the pointer's life.
    if (data) std::memcpy(i420.data(), data, kYuvFrameBytes);
    else std::fill(i420.begin(), i420.end(), 0);
    // The buffer must be unmapped before glReadPixels can write to it again. A failed map still
    // uses up its slot and returns true with a frame of zeros; `failed_` then stays set until
    // Free.
    if (data) unmapBuffer(kPackBuffer);
    else failed_ = true;
    bindBuffer(kPackBuffer, 0);
    first_ = (first_ + 1) % kSlots;
    --queued_;
    return true;
#else
    (void)i420;
    (void)keep;
    return false;
#endif
}
