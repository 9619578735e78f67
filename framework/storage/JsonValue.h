#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/storage/JsonNode.h"

namespace orvo {

// A value node: one typed scalar that never changes after construction. Reads of another type
// convert with the invariant culture (Int64 5 reads as int 5, the string "42" as int 42); a
// conversion that fails raises without a default and gives the default with one.
class JsonValue final : public JsonNode {
  public:
    // Make an Empty value.
    JsonValue() = default;
    explicit JsonValue(bool value);
    explicit JsonValue(std::int32_t value);
    explicit JsonValue(std::uint32_t value);
    explicit JsonValue(std::int64_t value);
    explicit JsonValue(std::uint64_t value);
    explicit JsonValue(float value);
    explicit JsonValue(double value);
    // Make a String value; a null string stays null.
    explicit JsonValue(NullableString value);
    explicit JsonValue(std::string value);
    explicit JsonValue(const char* value);
    // Copies own their text.
    JsonValue(const JsonValue& other);
    JsonValue& operator=(const JsonValue&) = delete;
    ~JsonValue() override;

    // Return which scalar the node holds.
    ValueTypeCode TypeCode() const { return typeCode_; }
    // Return Boolean, Number or String (also for Empty), by the type code.
    NodeType Type() const override;
    // Return whether the node holds a null string.
    bool IsNullString() const { return typeCode_ == ValueTypeCode::String && textIsNull_; }

    using JsonNode::ToString;
    NullableString ToString() const override;
    NullableString ToString(const NullableString& def) const override;
    bool ToBool() const override;
    bool ToBool(bool def) const override;
    std::int32_t ToInt() const override;
    std::int32_t ToInt(std::int32_t def) const override;
    std::int64_t ToLong() const override;
    std::int64_t ToLong(std::int64_t def) const override;
    std::uint32_t ToUInt() const override;
    std::uint32_t ToUInt(std::uint32_t def) const override;
    std::uint64_t ToULong() const override;
    std::uint64_t ToULong(std::uint64_t def) const override;
    float ToFloat() const override;
    float ToFloat(float def) const override;
    double ToDouble() const override;
    double ToDouble(double def) const override;

    // Read the value as T (whose code is wanted): the stored value when the codes match; else
    // the conversion, or def when useDefault is set and the value is Empty or does not convert.
    template <typename T>
    T GetAs(ValueTypeCode wanted, T def, bool useDefault) const;

  protected:
    std::string Describe() const override;

  private:
    friend class NodeArena;
    struct BorrowedText {};
    // Make a String value over text that outlives it (the arena it was made in).
    JsonValue(BorrowedText, std::string_view text);
    void OwnText(std::string_view text);

    template <typename T>
    T Convert() const;
    // Return the scalar in the invariant culture's general format ("True", "42", "0.1").
    std::string ScalarText() const;

    // The text of a String value, owned or in the arena that made the node.
    std::string_view Text() const { return {scalar_.text, textSize_}; }

    // Kept small: a tree holds many values.
    union Scalar {
        bool b;
        std::int32_t i32;
        std::uint32_t u32;
        std::int64_t i64;
        std::uint64_t u64;
        float f;
        double d;
        const char* text;
    };

    // A type code in one byte, which keeps a value at 24 bytes.
    struct SmallCode {
        SmallCode() = default;
        SmallCode(ValueTypeCode code) : value(static_cast<std::uint8_t>(code)) {}     // NOLINT
        operator ValueTypeCode() const { return static_cast<ValueTypeCode>(value); }  // NOLINT
        std::uint8_t value = 0;
    };

    Scalar scalar_{.u64 = 0};
    std::uint32_t textSize_ = 0;
    SmallCode typeCode_ = ValueTypeCode::Empty;
    bool textIsNull_ = false;
    bool ownsText_ = false;
};

}  // namespace orvo
