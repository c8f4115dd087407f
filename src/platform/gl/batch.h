#pragma once
// The queue of drawing on its way to GL: runs of vertices that share a primitive, a texture and
// its sampling go to GL in one call (through a buffer object and one of the two programs), when
// the next vertices need something else or the frame is cleared, read or shown.
#include <cstdint>
#include <vector>

#include "platform/gl/gl.h"
#include "platform/gl/plain_program.h"
#include "platform/gl/sampling_program.h"

enum class Prim : uint8_t { Points, Triangles };

// What a run of vertices shares; a change sends the run to GL.
struct BatchKey {
    Prim prim = Prim::Triangles;
    GLuint texture = 0;   // 0: untextured
    bool linear = false;  // bilinear sampling
    bool sampled = false; // SampledVertex through the sampling program
    int tex_w = 0, tex_h = 0;   // the texture's size, for the sampling program
    bool masked = false;  // keep only what has at least half alpha (the masked blend)
    bool operator==(const BatchKey&) const = default;
};

// With the GL context: both programs, the vertex buffer, room for a frame's vertices, nothing
// queued. False where the driver has no programs or buffer objects.
bool StartBatch();
// Before the context goes: what is queued is dropped, the programs and the buffer freed.
void StopBatch();
// True once the sampling program is made: turned and scaled sprites are sampled by it.
bool SampledRuns();

// Sends the queued vertices to GL.
void FlushBatch();

// The queued run; here so that the calls below, made for every vertex, are inlined where the
// shapes are made.
namespace batch {
inline BatchKey key;
inline std::vector<Vertex> vertices;
inline bool started = false;
}  // namespace batch

// The next vertices belong to a run of `key`: a queued run of another key is sent first.
inline void Use(const BatchKey& key) {
    if (!(key == batch::key)) {
        FlushBatch();
        batch::key = key;
    }
}
// The next vertices are untextured triangles (their u < 0): they join the queued run of plain
// triangles whatever its texture, as the program leaves them untextured.
inline void UseUntextured(bool masked) {
    const BatchKey& k = batch::key;
    if (k.prim == Prim::Triangles && !k.sampled && k.masked == masked) return;
    Use({Prim::Triangles, 0, false, false, 0, 0, masked});
}
inline void Push(const Vertex& v) { batch::vertices.push_back(v); }
void PushSampled(const SampledVertex& v);   // for a run whose key is sampled
// Sends them if the queued run draws from `texture`, which is about to go.
void FlushBatchUsing(GLuint texture);
