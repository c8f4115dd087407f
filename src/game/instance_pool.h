#pragma once
// Storage for the listed instances: a freed block is kept for the next instance of its size, so a
// burst of hits (a split's two rocks, sixteen particles each) reuses the blocks that the last
// frame's removals gave back instead of going to the heap. Blocks are never returned to the heap:
// the pool holds at most what the largest crowd of instances needed. One pool a thread.
#include <cstddef>

namespace instance_pool {

void* Take(size_t size);
void Give(void* block, size_t size);
// The blocks of `size` kept for reuse (tests).
size_t Kept(size_t size);

}  // namespace instance_pool
