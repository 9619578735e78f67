#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/storage/JsonNode.h"

namespace orvo {

// The lenient JSON reader behind JsonSerializer: one pass over UTF-8 text in memory, building
// the tree as it goes. Nesting deeper than NodeSerializer::kMaxDepth raises FormatException.
class JsonTextReader {
  public:
    explicit JsonTextReader(std::string_view text);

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
    JsonNodePtr ReadLiteralValue(std::string_view text) const;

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
    std::string scratch_;
    std::string repaired_;
};

}  // namespace orvo
