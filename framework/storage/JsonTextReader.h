#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/storage/JsonNode.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/NodeArena.h"

namespace orvo {

// The lenient JSON reader behind JsonSerializer: one pass over UTF-8 text in memory, building
// the tree as it goes. Nesting deeper than NodeSerializer::kMaxDepth raises FormatException.
class JsonTextReader {
  public:
    explicit JsonTextReader(std::string_view text);
    ~JsonTextReader();
    JsonTextReader(const JsonTextReader&) = delete;
    JsonTextReader& operator=(const JsonTextReader&) = delete;

    // Read the first value of the text; null when there is none.
    JsonNodePtr ReadDocument();

  private:
    enum class Token {
        End,
        Comma,
        ArrayStart,
        ArrayEnd,
        ObjectStart,
        Colon,
        ObjectEnd,
        Literal,
        String
    };

    // One character read with escape processing: nothing (the end), a byte, or a UTF-16 code
    // unit from a \u escape.
    struct Escape {
        enum Kind { End, Byte, Unit } kind;
        std::uint32_t value;
    };

    Token NextToken();
    JsonNodePtr ReadValue(Token token);
    JsonNodePtr ReadArray();
    JsonNodePtr ReadObject();
    // Move the entries from base on into the object, whose index is built once at the end.
    void TakeEntries(JsonObject& object, std::size_t base);
    // Read an unquoted word: null, a boolean, a number typed by magnitude, or else a string.
    JsonNodePtr ReadLiteralValue(std::string_view text) const;
    // Read a decimal integer; nothing when the text is none. FormatException beyond 64 bits.
    std::optional<JsonNodePtr> ReadInteger(std::string_view number) const;
    // Read a real; nothing when the text is none. FormatException beyond the double range.
    std::optional<JsonNodePtr> ReadReal(std::string_view number) const;
    // Make the integer node of a magnitude by its type rules; null beyond Int64 when negative.
    JsonNodePtr MakeInteger(bool negative, std::uint64_t magnitude) const;
    // Make the real node of a real text: Single or Double by magnitude.
    JsonNodePtr MakeReal(std::string_view number) const;
    // Read a number written the plain way (an optional '-', digits, a fraction, an exponent,
    // then a delimiter) in one pass; null, with nothing read, for anything else.
    JsonNodePtr ReadPlainNumber();

    // Read a quoted string's text after its opening quote, up to and past the closing one.
    std::string_view ReadStringText();
    // Read an unquoted word up to the next unescaped delimiter, which stays unread.
    std::string_view ReadLiteralText();
    // Read the rest of a text with escapes, from the first backslash on.
    std::string_view ReadEscapedText(const char* start, bool quoted);
    // Read the character after a backslash.
    Escape ReadEscape();
    void SkipBlockComment();
    void SkipLineComment();

    void Enter();
    [[noreturn]] void Fail(std::string_view what) const;
    // Return the text, or a copy with malformed UTF-8 replaced, so every string node is valid.
    std::string_view Repaired(std::string_view text);

    const char* begin_;
    const char* pos_;
    const char* end_;
    int depth_ = 0;
    NodeArena* arena_;
    // Children of the containers being read, innermost last; each container takes its own
    // off the top when it ends, so that it allocates its list once, at its final size.
    std::vector<JsonNodePtr> elements_;
    std::vector<JsonObject::Entry> entries_;
    std::string scratch_;
    std::string repaired_;
};

}  // namespace orvo
