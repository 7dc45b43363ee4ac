/*
 * Replaces the global operator new and delete and keeps a running count of live blocks. All forms
 * go through three shared helpers, so single, array and nothrow blocks are counted alike; direct
 * calls of malloc are not.
 */
#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because any thread may allocate.
std::atomic<long> liveBlocks{0};

void* allocate(std::size_t size) {
    // malloc may return null for size 0, which operator new must not take for a failure.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++liveBlocks;
    return block;
}

void* allocateOrNull(std::size_t size) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        ++liveBlocks;
    }
    return block;
}

void release(void* block) noexcept {
    // Deleting null is legal and must not lower the count.
    if (block != nullptr) {
        --liveBlocks;
        std::free(block);
    }
}

}  // namespace

long liveHeapBlocks() {
    return liveBlocks.load();
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
// The size is not needed, since free knows its blocks.
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
