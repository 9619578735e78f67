/*
 * Stores one scalar or text per node and converts it to the type a reader asks for. The
 * constructors set a type code and the matching union member, and each read goes through GetAs,
 * which returns the stored member when the codes match and otherwise hands over to Convert.
 * Convert picks its rule by target type and stored code, and signals failure by throwing, which
 * GetAs turns into the caller's default when there is one. Text is either copied to the heap by
 * OwnText or borrowed, and ownsText_ tells the destructor which. Describe supplies the value's
 * part of the error messages, so it has to work for each code, Empty included.
 */
#include "framework/storage/JsonValue.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberFormatter.h"
#include "engine/util/NumberParser.h"
#include "engine/util/Utf8.h"

namespace orvo {
namespace {

// The conditions are settled at compile time, so a listed T leaves a single return. A T without a
// line here would have no return at all, so a new readable type needs one. Convert uses the result
// to name its target in error messages.
template <typename T>
constexpr ValueTypeCode CodeOf() {
    if constexpr (std::is_same_v<T, bool>) return ValueTypeCode::Boolean;
    if constexpr (std::is_same_v<T, std::int32_t>) return ValueTypeCode::Int32;
    if constexpr (std::is_same_v<T, std::uint32_t>) return ValueTypeCode::UInt32;
    if constexpr (std::is_same_v<T, std::int64_t>) return ValueTypeCode::Int64;
    if constexpr (std::is_same_v<T, std::uint64_t>) return ValueTypeCode::UInt64;
    if constexpr (std::is_same_v<T, float>) return ValueTypeCode::Single;
    if constexpr (std::is_same_v<T, double>) return ValueTypeCode::Double;
    if constexpr (std::is_same_v<T, NullableString>) return ValueTypeCode::String;
}

// Narrow with round-to-nearest; values beyond the float range become infinities. Written out
// because an out-of-range double-to-float cast is undefined in C++.
float NarrowToFloat(double value) {
    // The float maximum is exact as a double, so values up to it can be cast. NaN needs its own
    // test because it fails the comparison, and the code below would turn it into infinity.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(value) || std::fabs(value) <= kMax) return static_cast<float>(value);
    // Halfway between the largest float and 2^128 ties to the even neighbour, 2^128 (infinity).
    const double halfway = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // A value just above the float maximum but below halfway still rounds down to that maximum,
    // while 3.5e38 lies past halfway and becomes infinity.
    const float magnitude = std::fabs(value) < halfway ? std::numeric_limits<float>::max()
                                                       : std::numeric_limits<float>::infinity();
    // Zero never gets this far, so the comparison is enough to find the sign: -1e39 gives minus
    // infinity.
    return value < 0 ? -magnitude : magnitude;
}

// Round to the nearest integer, halves to the even neighbour; NaN and values outside the
// target range give nothing.
template <typename Int>
std::optional<Int> IntegerFromReal(double value) {
    // nearbyint follows the current rounding mode, which is half-to-even by default: 2.5 gives 2
    // and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    const double low = static_cast<double>(std::numeric_limits<Int>::min());
    // The upper bound is exclusive because 2^63 and 2^64 are exact doubles while the largest Int64
    // and UInt64 are not; a comparison with those would round the limit up and let 2^63 or 2^64
    // through to an undefined cast.
    const double highExclusive = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too. For
    // Int32, 2147483647.4 rounds to the maximum and passes, while 2147483647.5 rounds to
    // 2147483648 and gives nothing.
    if (!(rounded >= low && rounded < highExclusive)) return std::nullopt;
    return static_cast<Int>(rounded);
}

// Only text is lowered, so word must already be in lower case. Bytes outside A to Z are compared
// as they are.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Just the two words count: the text "1" gives nothing, although the integer 1 reads as true in
// Convert.
std::optional<bool> BoolFromText(std::string_view text) {
    const std::string_view trimmed = engine::Utf8::Trim(text);
    if (EqualsIgnoringAsciiCase(trimmed, "true")) return true;
    if (EqualsIgnoringAsciiCase(trimmed, "false")) return false;
    return std::nullopt;
}

// Format and range checks are left to the parser of the target type, so a failure surfaces as
// whatever that parser throws.
template <typename Int>
Int IntegerFromText(std::string_view text) {
    if constexpr (std::is_same_v<Int, std::int32_t>) return engine::NumberParser::ParseInt32(text);
    if constexpr (std::is_same_v<Int, std::uint32_t>)
        return engine::NumberParser::ParseUInt32(text);
    if constexpr (std::is_same_v<Int, std::int64_t>) return engine::NumberParser::ParseInt64(text);
    if constexpr (std::is_same_v<Int, std::uint64_t>)
        return engine::NumberParser::ParseUInt64(text);
}

// Counted in bytes, not characters.
constexpr std::size_t kDescribedTextLength = 40;

}  // namespace

// In all these constructors the type code and the union member must agree, because readers choose
// the member by the code alone.
JsonValue::JsonValue(bool value) : typeCode_(ValueTypeCode::Boolean) {
    scalar_.b = value;
}
JsonValue::JsonValue(std::int32_t value) : typeCode_(ValueTypeCode::Int32) {
    scalar_.i32 = value;
}
JsonValue::JsonValue(std::uint32_t value) : typeCode_(ValueTypeCode::UInt32) {
    scalar_.u32 = value;
}
JsonValue::JsonValue(std::int64_t value) : typeCode_(ValueTypeCode::Int64) {
    scalar_.i64 = value;
}
JsonValue::JsonValue(std::uint64_t value) : typeCode_(ValueTypeCode::UInt64) {
    scalar_.u64 = value;
}
JsonValue::JsonValue(float value) : typeCode_(ValueTypeCode::Single) {
    scalar_.f = value;
}
JsonValue::JsonValue(double value) : typeCode_(ValueTypeCode::Double) {
    scalar_.d = value;
}
// Null and empty text both end up with size 0; textIsNull_ is the only thing that tells them
// apart.
JsonValue::JsonValue(NullableString value) : typeCode_(ValueTypeCode::String) {
    if (value) {
        OwnText(*value);
    } else {
        textIsNull_ = true;
    }
}
JsonValue::JsonValue(std::string value) : typeCode_(ValueTypeCode::String) {
    OwnText(value);
}
// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a built-in conversion and beats one to a class type.
JsonValue::JsonValue(const char* value) : typeCode_(ValueTypeCode::String) {
    if (value) {
        OwnText(value);
    } else {
        textIsNull_ = true;
    }
}
// Keeps the pointer without copying; ownsText_ stays false, so the destructor leaves the memory
// alone.
JsonValue::JsonValue(BorrowedText, std::string_view text)
    : textSize_(static_cast<std::uint32_t>(text.size())), typeCode_(ValueTypeCode::String) {
    scalar_.text = text.data();
}

// The flag has to be tested first: for a number the same union bytes hold its value, and for
// borrowed text the pointer is not this node's to free.
JsonValue::~JsonValue() {
    if (ownsText_) delete[] scalar_.text;
}

// ownsText_ is left at false rather than copied, because the pointer taken over with scalar_ still
// belongs to the other node until OwnText replaces it.
JsonValue::JsonValue(const JsonValue& other)
    : JsonNode(other),
      scalar_(other.scalar_),
      textSize_(other.textSize_),
      typeCode_(other.typeCode_),
      textIsNull_(other.textIsNull_) {
    if (typeCode_ == ValueTypeCode::String) OwnText(other.Text());
}

// Overwrites the pointer without freeing it, so it may only run on a node that owns no text yet,
// as in the constructors.
void JsonValue::OwnText(std::string_view text) {
    // In a copy, scalar_ still holds the other node's pointer here; clearing it keeps an empty
    // text from sharing it.
    scalar_.text = nullptr;
    textSize_ = 0;
    if (text.empty()) return;
    // The size is stored in 32 bits, so 4294967295 bytes is the longest text accepted.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw engine::ArgumentOutOfRangeException(
            "JsonValue: a text of " + std::to_string(text.size()) + " bytes is longer than 4 GiB");
    }
    // The copy has no terminating zero; Text() relies on textSize_, and embedded zero bytes
    // survive.
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    scalar_.text = copy;
    textSize_ = static_cast<std::uint32_t>(text.size());
    ownsText_ = true;
}

NodeType JsonValue::Type() const {
    switch (typeCode_) {
        case ValueTypeCode::Boolean:
            return NodeType::Boolean;
        case ValueTypeCode::Int32:
        case ValueTypeCode::UInt32:
        case ValueTypeCode::Int64:
        case ValueTypeCode::UInt64:
        case ValueTypeCode::Single:
        case ValueTypeCode::Double:
            return NodeType::Number;
        // Empty lands here together with String.
        default:
            return NodeType::String;
    }
}

std::string JsonValue::Describe() const {
    std::string text = std::string("JsonValue ") + ValueTypeCodeName(typeCode_);
    switch (typeCode_) {
        case ValueTypeCode::Empty:
            return text;
        case ValueTypeCode::String:
            if (textIsNull_) return text + " null";
            if (Text().size() > kDescribedTextLength) {
                // The cut at 40 bytes can split a multi-byte character, so the piece is sanitized
                // before it goes into a message.
                return text + " '" +
                       engine::Utf8::Sanitize(Text().substr(0, kDescribedTextLength)) + "...'";
            }
            return text + " '" + std::string(Text()) + "'";
        default:
            return text + " " + ScalarText();
    }
}

// Booleans come out capitalized, and BoolFromText ignores case, so the text reads back as the same
// value.
std::string JsonValue::ScalarText() const {
    switch (typeCode_) {
        case ValueTypeCode::Boolean:
            return scalar_.b ? "True" : "False";
        case ValueTypeCode::Int32:
            return engine::NumberFormatter::ToString(scalar_.i32);
        case ValueTypeCode::UInt32:
            return engine::NumberFormatter::ToString(scalar_.u32);
        case ValueTypeCode::Int64:
            return engine::NumberFormatter::ToString(scalar_.i64);
        case ValueTypeCode::UInt64:
            return engine::NumberFormatter::ToString(scalar_.u64);
        case ValueTypeCode::Single:
            return engine::NumberFormatter::ToString(scalar_.f);
        case ValueTypeCode::Double:
            return engine::NumberFormatter::ToString(scalar_.d);
        case ValueTypeCode::String:
            return std::string(Text());
        case ValueTypeCode::Empty:
            break;
    }
    return {};
}

// The branches are ordered: a string target first, then the stored String, Boolean, real and
// integer codes. GetAs has already dealt with matching codes and with Empty.
template <typename T>
T JsonValue::Convert() const {
    // A lambda, so that the message is built only when a conversion really overflows.
    const auto overflow = [this]() {
        return engine::OverflowException(Describe() + ": the value does not fit " +
                                         ValueTypeCodeName(CodeOf<T>()));
    };
    if constexpr (std::is_same_v<T, NullableString>) {
        if (typeCode_ != ValueTypeCode::Empty) return ScalarText();
    } else if (typeCode_ == ValueTypeCode::String) {
        // Null text is not taken as 0 or false; it throws before any parser sees it.
        if (textIsNull_) {
            throw engine::InvalidCastException(Describe() + ": a null string cannot be read as " +
                                               ValueTypeCodeName(CodeOf<T>()));
        }
        if constexpr (std::is_same_v<T, bool>) {
            if (const auto value = BoolFromText(Text())) return *value;
            throw engine::FormatException(Describe() + ": the text is not 'True' or 'False'");
        } else if constexpr (std::is_same_v<T, float>) {
            return engine::NumberParser::ParseSingle(Text());
        } else if constexpr (std::is_same_v<T, double>) {
            return engine::NumberParser::ParseDouble(Text());
        } else {
            return IntegerFromText<T>(Text());
        }
    } else if (typeCode_ == ValueTypeCode::Boolean) {
        return static_cast<T>(scalar_.b ? 1 : 0);
    } else if (typeCode_ == ValueTypeCode::Single || typeCode_ == ValueTypeCode::Double) {
        // Widening a float is exact, so both real types can share the rules below.
        const double value =
            typeCode_ == ValueTypeCode::Single ? static_cast<double>(scalar_.f) : scalar_.d;
        if constexpr (std::is_same_v<T, bool>) {
            // NaN differs from 0 and so reads as true; negative zero reads as false.
            return value != 0;
        } else if constexpr (std::is_same_v<T, float>) {
            // A double too large for a float becomes infinity here instead of raising an overflow.
            return NarrowToFloat(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return value;
        } else {
            if (const auto integer = IntegerFromReal<T>(value)) return *integer;
            throw overflow();
        }
    } else {
        const auto fromInteger = [&](auto value) -> T {
            if constexpr (std::is_same_v<T, bool>) {
                return value != 0;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // Large integers may lose low digits without an error: 16777217 reads as the float
                // 16777216.
                return static_cast<T>(value);
            } else {
                // in_range compares by value across signedness, so Int32 -1 read as UInt32 throws
                // rather than wrapping to 4294967295.
                if (!std::in_range<T>(value)) throw overflow();
                return static_cast<T>(value);
            }
        };
        switch (typeCode_) {
            case ValueTypeCode::Int32:
                return fromInteger(scalar_.i32);
            case ValueTypeCode::UInt32:
                return fromInteger(scalar_.u32);
            case ValueTypeCode::Int64:
                return fromInteger(scalar_.i64);
            case ValueTypeCode::UInt64:
                return fromInteger(scalar_.u64);
            default:
                break;
        }
    }
    // Only an Empty value falls through to this point.
    throw engine::InvalidCastException(Describe() + ": cannot be read as " +
                                       ValueTypeCodeName(CodeOf<T>()));
}

template <typename T>
T JsonValue::GetAs(ValueTypeCode wanted, T def, bool useDefault) const {
    // T must be the type that wanted stands for, since the union member is picked by T while the
    // check looks at wanted.
    if (typeCode_ == wanted) {
        if constexpr (std::is_same_v<T, bool>) return scalar_.b;
        if constexpr (std::is_same_v<T, std::int32_t>) return scalar_.i32;
        if constexpr (std::is_same_v<T, std::uint32_t>) return scalar_.u32;
        if constexpr (std::is_same_v<T, std::int64_t>) return scalar_.i64;
        if constexpr (std::is_same_v<T, std::uint64_t>) return scalar_.u64;
        if constexpr (std::is_same_v<T, float>) return scalar_.f;
        if constexpr (std::is_same_v<T, double>) return scalar_.d;
        if constexpr (std::is_same_v<T, NullableString>) {
            // A null string matches the String code and is returned as null even when a default
            // was given; the default is not used for it.
            return textIsNull_ ? NullableString() : NullableString(std::string(Text()));
        }
    }
    if (typeCode_ == ValueTypeCode::Empty) {
        if (useDefault) return def;
        throw engine::InvalidCastException(Describe() + ": an empty value cannot be read as " +
                                           ValueTypeCodeName(wanted));
    }
    if (!useDefault) return Convert<T>();
    // Only engine exceptions become the default; others, such as bad_alloc, still reach the
    // caller. The text "abc" read by ToInt(7) gives 7.
    try {
        return Convert<T>();
    } catch (const engine::Exception&) {
        return def;
    }
}

// The template body is in this source file, so other sources can link only to the types
// instantiated here.
template bool JsonValue::GetAs<bool>(ValueTypeCode, bool, bool) const;
template std::int32_t JsonValue::GetAs<std::int32_t>(ValueTypeCode, std::int32_t, bool) const;
template std::uint32_t JsonValue::GetAs<std::uint32_t>(ValueTypeCode, std::uint32_t, bool) const;
template std::int64_t JsonValue::GetAs<std::int64_t>(ValueTypeCode, std::int64_t, bool) const;
template std::uint64_t JsonValue::GetAs<std::uint64_t>(ValueTypeCode, std::uint64_t, bool) const;
template float JsonValue::GetAs<float>(ValueTypeCode, float, bool) const;
template double JsonValue::GetAs<double>(ValueTypeCode, double, bool) const;
template NullableString JsonValue::GetAs<NullableString>(ValueTypeCode, NullableString, bool) const;

// The default passed here is a placeholder that is never returned, as useDefault is false; the
// other readers without a default do the same.
NullableString JsonValue::ToString() const {
    return GetAs<NullableString>(ValueTypeCode::String, {}, false);
}
NullableString JsonValue::ToString(const NullableString& def) const {
    return GetAs<NullableString>(ValueTypeCode::String, def, true);
}
bool JsonValue::ToBool() const {
    return GetAs<bool>(ValueTypeCode::Boolean, false, false);
}
bool JsonValue::ToBool(bool def) const {
    return GetAs<bool>(ValueTypeCode::Boolean, def, true);
}
std::int32_t JsonValue::ToInt() const {
    return GetAs<std::int32_t>(ValueTypeCode::Int32, 0, false);
}
// The default also covers values out of range: a Double of 1e10 read with 7 gives 7.
std::int32_t JsonValue::ToInt(std::int32_t def) const {
    return GetAs<std::int32_t>(ValueTypeCode::Int32, def, true);
}
std::int64_t JsonValue::ToLong() const {
    return GetAs<std::int64_t>(ValueTypeCode::Int64, 0, false);
}
std::int64_t JsonValue::ToLong(std::int64_t def) const {
    return GetAs<std::int64_t>(ValueTypeCode::Int64, def, true);
}
std::uint32_t JsonValue::ToUInt() const {
    return GetAs<std::uint32_t>(ValueTypeCode::UInt32, 0, false);
}
std::uint32_t JsonValue::ToUInt(std::uint32_t def) const {
    return GetAs<std::uint32_t>(ValueTypeCode::UInt32, def, true);
}
std::uint64_t JsonValue::ToULong() const {
    return GetAs<std::uint64_t>(ValueTypeCode::UInt64, 0, false);
}
std::uint64_t JsonValue::ToULong(std::uint64_t def) const {
    return GetAs<std::uint64_t>(ValueTypeCode::UInt64, def, true);
}
float JsonValue::ToFloat() const {
    return GetAs<float>(ValueTypeCode::Single, 0.0f, false);
}
// A Double of 1e39 gives infinity here, not the default, because narrowing does not fail.
float JsonValue::ToFloat(float def) const {
    return GetAs<float>(ValueTypeCode::Single, def, true);
}
double JsonValue::ToDouble() const {
    return GetAs<double>(ValueTypeCode::Double, 0.0, false);
}
double JsonValue::ToDouble(double def) const {
    return GetAs<double>(ValueTypeCode::Double, def, true);
}

}  // namespace orvo
