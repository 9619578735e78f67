#pragma once

#include <string>

#include "engine/util/Exceptions.h"

namespace timecontrol {

// Raised for every misuse of clocks, timelines, occurrences and recorders.
class TimeControlException : public engine::Exception {
  public:
    TimeControlException() : engine::Exception("A time-control operation failed") {}
    explicit TimeControlException(const std::string& message) : engine::Exception(message) {}
    const char* KindName() const noexcept override { return "TimeControlException"; }
};

}  // namespace timecontrol
