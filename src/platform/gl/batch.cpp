/*
 * Plain and sampled vertices queue in two lists under one shared key, and a flush turns both into
 * draw calls through a single vertex buffer. StartBatch has to succeed before the first flush,
 * since it makes the programs and the buffer that flushing uses.
 */
#include "platform/gl/batch.h"

#include <vector>

#include "platform/gl/glsl.h"
#include "platform/gl/point_runs.h"

namespace {

std::vector<SampledVertex> sampled_vertices;
PlainProgram plain;
SamplingProgram sampler;
PointRuns points;
GLuint buffer = 0;   // the runs' vertices, replaced for each

}  // namespace

bool StartBatch() {
    batch::key = BatchKey{};
    batch::vertices.clear();
    // Room for 65536 plain vertices; a longer run makes the vector grow.
    batch::vertices.reserve(1 << 16);
    sampled_vertices.clear();
    glsl::NewContext();
    // The chain stops at the first failure and leaves `started` false, so SampledRuns answers
    // false and StopBatch skips its frees.
    batch::started = glsl::Load() && plain.Make() && sampler.Make();
    if (!batch::started) return false;
    points.Make();
    buffer = glsl::NewBuffer();
    return true;
}

void StopBatch() {
    batch::vertices.clear();
    sampled_vertices.clear();
    batch::key = BatchKey{};
    if (batch::started) {
        plain.Free();
        sampler.Free();
        points.Free();
        glsl::DeleteBuffer(buffer);
    }
    buffer = 0;
    batch::started = false;
}

bool SampledRuns() { return batch::started; }

void PushSampled(const SampledVertex& v) { sampled_vertices.push_back(v); }

// The key outlives the flush, so vertices pushed next form another run of the same kind.
void FlushBatch() {
    const BatchKey& run = batch::key;
    std::vector<Vertex>& vertices = batch::vertices;
    if (sampled_vertices.empty() && vertices.empty()) return;
    glsl::BindBuffer(buffer);
    if (!sampled_vertices.empty()) {
        sampler.Draw(sampled_vertices.data(), sampled_vertices.size(), run.texture, run.tex_w, run.tex_h,
                     run.linear, run.masked);
        sampled_vertices.clear();
    }
    if (vertices.empty()) return;
    if (run.prim == Prim::Points)
        points.Draw(plain, vertices.data(), vertices.size(), run.masked);
    else
        plain.Draw(vertices.data(), vertices.size(), GL_TRIANGLES, run.texture, run.linear, run.masked);
    vertices.clear();
}

// The queue holds just the texture's name, so its run must be drawn while that texture still
// exists.
void FlushBatchUsing(GLuint texture) {
    if (batch::key.texture == texture) FlushBatch();
}
