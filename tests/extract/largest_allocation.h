#pragma once
// The largest single allocation made through operator new while watching: the test executable
// replaces the global operator new to see it.

#include <cstddef>

namespace kro::test {

// Starts watching with the record cleared.
void watch_allocations();
// Stops watching; the largest size seen since watch_allocations.
size_t largest_allocation();

}  // namespace kro::test
