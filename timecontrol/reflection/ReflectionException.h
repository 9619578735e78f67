#pragma once

#include <string>

#include "engine/util/Exceptions.h"

namespace timecontrol {

// Raised when a member named in data cannot be found or used.
class ReflectionException : public engine::Exception {
  public:
    ReflectionException() : engine::Exception("A reflected member failed") {}
    explicit ReflectionException(const std::string& message) : engine::Exception(message) {}
    const char* KindName() const noexcept override { return "ReflectionException"; }
};

}  // namespace timecontrol
