#pragma once

namespace bench_support {

// Return how many times the program's global allocation functions have been called. Linking
// AllocationCount.cpp into a benchmark replaces those functions with counting ones.
long long AllocationCount() noexcept;

}  // namespace bench_support
