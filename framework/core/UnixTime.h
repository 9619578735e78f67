#pragma once

#include <cstdint>

#include "engine/util/DateTime.h"

namespace orvo {

// Conversion of date-times to Unix time.
class UnixTime {
  public:
    // Return the whole seconds from 1970-01-01 00:00:00 UTC to the time converted to UTC (local
    // and unspecified times count as local); times before that instant give 0.
    static std::uint64_t ToSeconds(engine::DateTime time);
};

}  // namespace orvo
