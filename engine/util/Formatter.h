#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename T>
concept FormattableWithFormat = requires(const T& value, std::string_view itemFormat) {
    { value.ToString(itemFormat) } -> std::convertible_to<std::string>;
};
template <typename T>
concept FormattableByMember = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <typename T>
concept FormattableByFunction = requires(const T& value) {
    { ToString(value) } -> std::convertible_to<std::string>;
};

namespace format_detail {
// Outside any class, so argument lookup finds the value's ToString function.
template <typename T>
std::string CallToString(const T& value) {
    return ToString(value);
}
}  // namespace format_detail

// One argument of a composite format. Numbers, bools and characters are held by value; strings
// and objects are referred to, so an argument lives only as long as the value it was made from
// (the arguments of one Format call). Objects are written by their ToString(itemFormat) member,
// their ToString() member or a ToString(value) function found by argument lookup (enumerations
// too).
class FormatArg {
  public:
    template <typename T>
    requires std::integral<T> &&(!std::same_as<T, bool>)&&(!std::same_as<T, char>)
        FormatArg(T value) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            kind_ = sizeof(T) <= 4 ? Kind::Int32 : Kind::Int64;
            signed_ = static_cast<std::int64_t>(value);
        } else {
            kind_ = sizeof(T) <= 4 ? Kind::UInt32 : Kind::UInt64;
            unsigned_ = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(bool value) : kind_(Kind::Bool), unsigned_(value ? 1 : 0) {}  // NOLINT
    FormatArg(char value)
        : kind_(Kind::Char), unsigned_(static_cast<unsigned char>(value)) {}  // NOLINT
    FormatArg(float value) : kind_(Kind::Float), double_(value) {}            // NOLINT
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}          // NOLINT
    // A null pointer writes nothing, as a null argument does.
    FormatArg(const char* value) : kind_(Kind::String), text_(value ? value : "") {}  // NOLINT
    FormatArg(std::string_view value) : kind_(Kind::String), text_(value) {}          // NOLINT
    FormatArg(const std::string& value) : kind_(Kind::String), text_(value) {}        // NOLINT
    FormatArg(std::nullptr_t) : kind_(Kind::String) {}                                // NOLINT
    template <typename T>
    requires(!std::is_arithmetic_v<T> &&
             (FormattableWithFormat<T> || FormattableByMember<T> || FormattableByFunction<T>))
        FormatArg(const T& value)  // NOLINT(google-explicit-constructor)
        : kind_(Kind::Object), object_(&value), writer_(&WriteObject<T>) {}

    // Return the text of the value under a format specifier (empty: the default form).
    std::string ToString(std::string_view itemFormat) const;

  private:
    enum class Kind { Int32, Int64, UInt32, UInt64, Bool, Char, Float, Double, String, Object };

    template <typename T>
    static std::string WriteObject(const void* object, std::string_view itemFormat) {
        const T& value = *static_cast<const T*>(object);
        if constexpr (FormattableWithFormat<T>) {
            return value.ToString(itemFormat);
        } else if constexpr (FormattableByMember<T>) {
            return value.ToString();
        } else {
            return format_detail::CallToString(value);
        }
    }

    Kind kind_;
    union {
        std::int64_t signed_;
        std::uint64_t unsigned_;
        double double_;
    };
    std::string_view text_;
    const void* object_ = nullptr;
    std::string (*writer_)(const void*, std::string_view) = nullptr;
};

// Composite formatting: "{index[,alignment][:format]}" items replaced by arguments, "{{" and "}}"
// for literal braces. A positive alignment pads on the left, a negative one on the right, to
// that many code points. Specifiers go to the number formatter (see NumberFormatter); strings
// and bools ignore them. Bools write "True" and "False".
//
// The format string may come from data (localized texts), so it is checked, never trusted:
// unbalanced braces, a missing or out-of-range index, an alignment beyond kMaxAlignment, or a
// specifier the argument's type rejects raise FormatException. Nothing reaches printf.
class Formatter {
  public:
    static constexpr int kMaxAlignment = 10000;

    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }
};

// Format with the arguments given in place: Format("{0} of {1:D2}", done, total).
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return Formatter::Format(format, std::span<const FormatArg>());
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return Formatter::Format(format, std::span<const FormatArg>(list));
    }
}

}  // namespace engine
