#pragma once

#include <cstdint>
#include <limits>

namespace orvo {

// Hands out request ids 0, 1, 2, ... for requests sent to the native plugin. After the largest
// int it starts again at 0: ids stay non-negative (negative ids mean "no request") and the counter
// never overflows.
class RequestIdCounter {
  public:
    // Return the next id and advance.
    std::int32_t Next() {
        const std::int32_t id = next_;
        next_ = id == std::numeric_limits<std::int32_t>::max() ? 0 : id + 1;
        return id;
    }
    // Return the id the next call hands out.
    std::int32_t Peek() const { return next_; }
    // Continue from the given id; a negative id restarts at 0.
    void Reset(std::int32_t next = 0) { next_ = next < 0 ? 0 : next; }

  private:
    std::int32_t next_ = 0;
};

}  // namespace orvo
