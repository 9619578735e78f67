#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/util/Exceptions.h"

namespace timecontrol {

// The value of a recorded member. Only values are recorded: a reference would restore nothing.
// The empty alternative stands for no value.
using MemberValue = std::variant<std::monostate, bool, int, float, double, engine::Vector2,
                                 engine::Vector3, engine::Quaternion, engine::Color, std::string>;

// Return the name of the value's type, or of the alternative at index, for messages.
const char* MemberValueTypeName(const MemberValue& value);
const char* MemberValueTypeName(std::size_t index);

// Return the value as T; a value of another type raises InvalidCastException naming member.
template <class T>
T MemberValueAs(const MemberValue& value, const std::string& member) {
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw engine::InvalidCastException("Member '" + member + "' gave a " +
                                       MemberValueTypeName(value));
}

}  // namespace timecontrol
