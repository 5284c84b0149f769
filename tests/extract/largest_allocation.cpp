/*
 * Replaces the global operator new and delete for the test executable, so every allocation goes
 * through allocate. allocate throws std::bad_alloc above a limit that can be set, and while
 * watching it records the largest size it was asked for. The three atomics are shared by all
 * threads. Callers run watch_allocations, then the code under test, then largest_allocation. The
 * delete operators call std::free because allocate takes its memory from malloc.
 */
#include "extract/largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};
std::atomic<size_t> refused_above{0};

void* allocate(size_t size) {
    const size_t limit = refused_above.load(std::memory_order_relaxed);
    // A limit of 0 means no limit.
    if (limit != 0 && size > limit) throw std::bad_alloc();
    if (watching.load(std::memory_order_relaxed)) {
        size_t seen = largest.load(std::memory_order_relaxed);
        // On failure, compare_exchange_weak reloads seen. The loop ends once this size is stored
        // or once another thread has stored one at least as large.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null; asking for 1 byte keeps a null result meaning only out of memory.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace kro::test {

void watch_allocations() {
    largest = 0;
    watching = true;
}

size_t largest_allocation() {
    watching = false;
    return largest;
}

void refuse_allocations_above(size_t limit) { refused_above = limit; }

}  // namespace kro::test

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
// The nothrow form turns a refusal into nullptr.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
