#include "platform/gl/batch.h"

#include <vector>

namespace {

std::vector<SampledVertex> sampled_vertices;
SamplingProgram sampler;   // absent where the driver has none

}  // namespace

void StartBatch() {
    sampler.Make();
    batch::key = BatchKey{};
    batch::vertices.clear();
    batch::vertices.reserve(1 << 16);
    sampled_vertices.clear();
}

void StopBatch() {
    batch::vertices.clear();
    sampled_vertices.clear();
    batch::key = BatchKey{};
    sampler.Free();
}

bool SampledRuns() { return sampler.Ready(); }

void PushSampled(const SampledVertex& v) { sampled_vertices.push_back(v); }

void FlushBatch() {
    const BatchKey& run = batch::key;
    std::vector<Vertex>& vertices = batch::vertices;
    if (!sampled_vertices.empty()) {
        sampler.Draw(sampled_vertices, run.texture, run.tex_w, run.tex_h, run.linear, run.masked);
        sampled_vertices.clear();
    }
    if (vertices.empty()) return;
    if (run.texture) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        GLint filter = run.linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    } else {
        // Untextured (points, spans): no texture coordinates to fetch.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].r);
    glDrawArrays(run.prim == Prim::Points ? GL_POINTS : GL_TRIANGLES, 0, (GLsizei)vertices.size());
    vertices.clear();
}

void FlushBatchUsing(GLuint texture) {
    if (batch::key.texture == texture) FlushBatch();
}
