#pragma once

namespace engine::testing_support {

// Return how many times the global operator new ran in this test program so far.
long long AllocationCount() noexcept;

}  // namespace engine::testing_support
