/*
 * Replaces the global operator new and delete so every allocation goes through malloc and free.
 * While counting is on for every thread or for the calling thread, each allocation also bumps one
 * shared relaxed atomic counter. The bench functions switch counting on or off, and read or reset
 * that counter.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> count{0};
std::atomic<bool> countingEverywhere{false};
// Per-thread switch: it counts only this thread's allocations, even when the global switch is off.
thread_local bool countingHere = false;

void* allocate(std::size_t size) noexcept {
    if (countingHere || countingEverywhere.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, so a null from malloc(0) does not make
    // operator new throw bad_alloc.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace orvanta::bench {

long long allocationCount() { return count.load(std::memory_order_relaxed); }
void resetAllocationCount() { count.store(0, std::memory_order_relaxed); }
void countAllocations(bool on) { countingEverywhere.store(on, std::memory_order_relaxed); }
void countAllocationsOnThisThread(bool on) { countingHere = on; }
bool countingAllocations() { return countingEverywhere.load(std::memory_order_relaxed); }

}  // namespace orvanta::bench

void* operator new(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
