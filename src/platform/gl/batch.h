#pragma once
// The queue of drawing on its way to GL: runs of vertices that share a primitive, a texture and
// its sampling go to GL in one call, when the next vertices need something else or the frame is
// cleared, read or shown.
#include <cstdint>
#include <vector>

#include "platform/gl/gl.h"
#include "platform/gl/sampling_program.h"

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

enum class Prim : uint8_t { Points, Triangles };

// What a run of vertices shares; a change sends the run to GL.
struct BatchKey {
    Prim prim = Prim::Triangles;
    GLuint texture = 0;   // 0: untextured
    bool linear = false;  // bilinear sampling
    bool sampled = false; // SampledVertex through the sampling program
    int tex_w = 0, tex_h = 0;   // the texture's size, for the program
    bool masked = false;  // sampled: the program keeps what has at least half alpha (GL's alpha
                          // test does it for the rest)
    bool operator==(const BatchKey&) const = default;
};

// With the GL context: the sampling program, room for a frame's vertices, nothing queued.
void StartBatch();
// Before the context goes: what is queued is dropped, the program freed.
void StopBatch();
// False where the driver has no programs: turned and scaled sprites are then sampled by GL.
bool SampledRuns();

// Sends the queued vertices to GL.
void FlushBatch();

// The queued run; here so that the calls below, made for every vertex, are inlined where the
// shapes are made.
namespace batch {
inline BatchKey key;
inline std::vector<Vertex> vertices;
}  // namespace batch

// The next vertices belong to a run of `key`: a queued run of another key is sent first.
inline void Use(const BatchKey& key) {
    if (!(key == batch::key)) {
        FlushBatch();
        batch::key = key;
    }
}
inline void Push(const Vertex& v) { batch::vertices.push_back(v); }
void PushSampled(const SampledVertex& v);   // for a run whose key is sampled
// Sends them if the queued run draws from `texture`, which is about to go.
void FlushBatchUsing(GLuint texture);
