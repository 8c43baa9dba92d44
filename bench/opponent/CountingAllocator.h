#pragma once

#include <cstdint>

namespace chess::bench {

// Heap allocations made by the whole program so far (every form of operator new).
std::uint64_t AllocationCount();

}  // namespace chess::bench
