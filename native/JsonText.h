#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace native {

// A JSON value as the plugin builds its answers: objects keep their keys in the order added.
class JsonText {
  public:
    using Array = std::vector<JsonText>;
    using Object = std::vector<std::pair<std::string, JsonText>>;

    JsonText() = default;  // null
    JsonText(bool value) : value_(value) {}
    JsonText(std::int32_t value) : value_(static_cast<std::int64_t>(value)) {}
    JsonText(std::int64_t value) : value_(value) {}
    JsonText(std::uint64_t value) : value_(value) {}
    // A 32-bit float, written with the fewest digits that read back as the same float.
    JsonText(float value) : value_(value) {}
    JsonText(double value) : value_(value) {}
    JsonText(std::string value) : value_(std::move(value)) {}
    JsonText(const char* value) : value_(std::string(value)) {}
    static JsonText MakeArray() { return JsonText(Array{}); }
    static JsonText MakeObject() { return JsonText(Object{}); }

    // Append to an array; a value of another kind raises std::logic_error.
    JsonText& Push(JsonText value);
    // Add a key to an object (keys are not checked for repeats); another kind raises.
    JsonText& Set(std::string key, JsonText value);
    // Return the value at the key of an object, or null when absent or not an object.
    const JsonText* Find(std::string_view key) const;

    // Return compact JSON text, or nullopt when the value cannot be written as JSON: a string
    // that is not valid UTF-8, a float that is not finite, nesting deeper than kMaxDepth.
    std::optional<std::string> Write() const;

    static constexpr int kMaxDepth = 64;

  private:
    explicit JsonText(Array array) : value_(std::move(array)) {}
    explicit JsonText(Object object) : value_(std::move(object)) {}
    bool WriteTo(std::string& out, int depth) const;

    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string,
                 Array, Object>
        value_;
};

// Return whether s is valid UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view s);

// Append s to out as a JSON string literal; false when s is not valid UTF-8. Quotes,
// backslashes and every control character are escaped.
bool AppendJsonString(std::string& out, std::string_view s);

// Append a number in the shortest text that reads back to the same value.
template <typename T>
void AppendNumber(std::string& out, T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace native
