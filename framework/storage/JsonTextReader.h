#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/storage/JsonNode.h"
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
    // Read an unquoted word: null, a boolean, a number typed by magnitude, or else a string.
    JsonNodePtr ReadLiteralValue(std::string_view text) const;
    // Read a decimal integer; nothing when the text is none. FormatException beyond 64 bits.
    std::optional<JsonNodePtr> ReadInteger(std::string_view number) const;
    // Read a real; nothing when the text is none. FormatException beyond the double range.
    std::optional<JsonNodePtr> ReadReal(std::string_view number) const;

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
    std::vector<std::pair<std::string_view, JsonNodePtr>> entries_;
    // Keys read with escapes, which the scratch buffer would not keep.
    std::deque<std::string> escapedKeys_;
    std::string scratch_;
    std::string repaired_;
};

}  // namespace orvo
