#pragma once
// The largest single allocation made through operator new while watching, and allocations that
// fail on purpose: the test executable replaces the global operator new for both.

#include <cstddef>

namespace kro::test {

// Starts watching with the record cleared.
void watch_allocations();
// Stops watching; the largest size seen since watch_allocations.
size_t largest_allocation();

// From now on operator new throws std::bad_alloc for any request above `limit`, as it would once
// memory runs out; 0 lifts the limit.
void refuse_allocations_above(size_t limit);

}  // namespace kro::test
