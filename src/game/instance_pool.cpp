#include "game/instance_pool.h"

#include <cstddef>
#include <new>

namespace {

// A free block holds the link to the next one.
struct FreeBlock {
    FreeBlock* next;
};

// The listed types are few, so are their sizes; a size beyond the table goes to the heap as usual.
constexpr int kSizes = 16;
struct SizeList {
    size_t size;
    FreeBlock* head;
    size_t kept;
    char* fresh;       // the rest of the last chunk, never used yet
    char* fresh_end;
};
// Plain data, constant-initialised: no destructor runs at exit, so instances freed by static
// destructors after the thread's end still find it.
thread_local SizeList lists[kSizes];
thread_local int used = 0;

SizeList* ListFor(size_t size, bool make) {
    for (int i = 0; i < used; ++i)
        if (lists[i].size == size) return &lists[i];
    if (!make || used == kSizes) return nullptr;
    lists[used] = {size, nullptr, 0, nullptr, nullptr};
    return &lists[used++];
}

// A crowd's new instances are carved side by side from one allocation rather than scattered by the
// heap: a list walks them in the order they were made, and neighbours in memory are cheap to reach.
constexpr size_t kCarve = 64;

void* Carve(SizeList& list) {
    constexpr size_t kAlign = alignof(std::max_align_t);
    const size_t step = (list.size + kAlign - 1) / kAlign * kAlign;
    if (list.fresh == list.fresh_end) {
        list.fresh = static_cast<char*>(::operator new(step * kCarve));
        list.fresh_end = list.fresh + step * kCarve;
    }
    void* block = list.fresh;
    list.fresh += step;
    return block;
}

}  // namespace

namespace instance_pool {

void* Take(size_t size) {
    SizeList* list = ListFor(size, true);
    if (list && list->head) {
        FreeBlock* b = list->head;
        list->head = b->next;
        --list->kept;
        return b;
    }
    if (!list) return ::operator new(size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size);
    return Carve(*list);
}

void Give(void* block, size_t size) {
    if (!block) return;
    SizeList* list = ListFor(size, true);
    if (!list) {
        ::operator delete(block);
        return;
    }
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = list->head;
    list->head = b;
    ++list->kept;
}

size_t Kept(size_t size) {
    const SizeList* list = ListFor(size, false);
    return list ? list->kept : 0;
}

}  // namespace instance_pool
