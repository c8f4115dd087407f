#include "game/instance_pool.h"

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
};
// Plain data, constant-initialised: no destructor runs at exit, so instances freed by static
// destructors after the thread's end still find it.
thread_local SizeList lists[kSizes];
thread_local int used = 0;

SizeList* ListFor(size_t size, bool make) {
    for (int i = 0; i < used; ++i)
        if (lists[i].size == size) return &lists[i];
    if (!make || used == kSizes) return nullptr;
    lists[used] = {size, nullptr, 0};
    return &lists[used++];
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
    return ::operator new(size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size);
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
