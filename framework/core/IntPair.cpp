#include "framework/core/IntPair.h"

namespace orvo {

std::string IntPair::ToString() const {
    // Appended piece by piece: g++ 12 at -O3 warns falsely about overlap (-Wrestrict) for
    // "(" + std::to_string(...).
    std::string text = "(";
    text += std::to_string(first);
    text += ", ";
    text += std::to_string(second);
    text += ')';
    return text;
}

}  // namespace orvo
