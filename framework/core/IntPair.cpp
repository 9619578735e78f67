#include "framework/core/IntPair.h"

namespace orvo {

std::string IntPair::ToString() const {
    return "(" + std::to_string(first) + ", " + std::to_string(second) + ")";
}

}  // namespace orvo
