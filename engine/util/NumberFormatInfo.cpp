/*
 * Hands out one shared invariant NumberFormatInfo, built on the first call.
 */
#include "engine/util/NumberFormatInfo.h"

namespace engine {

const NumberFormatInfo& NumberFormatInfo::Invariant() {
    static const NumberFormatInfo invariant;
    return invariant;
}

}  // namespace engine
