/*
 * Resolves component access by index: both overloads go through one switch, and an index outside
 * 0..3 throws instead of reaching past the four floats.
 */
#include "engine/math/Vector4.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {

float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw IndexOutOfRangeException("Vector4 index " + std::to_string(index) +
                                           " is not in 0..3");
    }
}

}  // namespace engine
