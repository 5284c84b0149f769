#pragma once
// Every heap allocation of a benchmark executable that links counting_allocator.cpp is counted, so
// that a frame's or a step's share can be measured.

#include <cstdint>

namespace kro::bench {

// Allocations made so far by the whole process.
uint64_t heap_allocations();

}  // namespace kro::bench
