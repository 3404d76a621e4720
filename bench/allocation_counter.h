#pragma once

// Counts the heap allocations made through operator new in a benchmark's process (the benchmark
// links allocation_counter.cpp, which replaces the global operator new). Counting is off until a
// benchmark turns it on, for every thread or for the calling thread only.
namespace orvanta::bench {

long long allocationCount();
void resetAllocationCount();
void countAllocations(bool on);              // on every thread
void countAllocationsOnThisThread(bool on);  // on the calling thread only
// Whether counting is on for every thread (for a span that must not count its own work).
bool countingAllocations();

}  // namespace orvanta::bench
