#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "framework/storage/JsonNode.h"
#include "framework/storage/NodeSerializer.h"

namespace orvo {

// Reads JSON text into a node tree and writes a tree as JSON text.
//
// The reader is lenient: unquoted keys and words, comments, trailing commas, and strings and
// containers left open at the end of the text are accepted. It types numbers by magnitude: an
// integer is the first of Int32, UInt32, Int64, UInt64 it fits; a real is Single when it fits a
// float, else Double. "null" (unquoted in any case, or quoted exactly) reads as a null node.
// Malformed text raises engine::FormatException, a duplicate key engine::ArgumentException.
//
// The writer emits the entries of objects in their order, compact or indented; it never writes
// comments.
class JsonSerializer final : public NodeSerializer {
  public:
    JsonSerializer() = default;

    // Read one JSON text with default settings; null for a text with no value (empty, white
    // space or comments only).
    static JsonNodePtr Parse(std::string_view text);

    // Read the first value of a text; anything after it is ignored. Null when there is none.
    JsonNodePtr Deserialize(std::string_view text);
    // Read the first value of the UTF-8 text in the rest of the stream.
    JsonNodePtr Deserialize(std::istream& stream) override;
    // Write the tree as UTF-8 JSON text, compact or indented as `compact` says.
    void Serialize(std::ostream& stream, const JsonNode* node) override;
    // Write the tree, compact (no spaces or line breaks) or indented.
    void Serialize(std::ostream& stream, const JsonNode* node, bool compact);

    // Whether Serialize without the flag writes compact text.
    bool compact = true;
    // Indentation per nesting level of indented text.
    int indentWidth = 4;
    char16_t indentChar = u' ';

  private:
    enum class Token;

    void WriteNode(const JsonNode* node);
    void WriteToken(Token token, std::string_view text = {});
    void WriteNewline();
    void WriteIndent();
    void WriteEscaped(std::string_view text);

    // Output of the write in progress; null between writes.
    std::string* sink = nullptr;
    bool writingCompact = true;
    // Nesting depth of the write in progress.
    int depth = 0;
    // A line has just started and still needs its indentation.
    bool indentPending = true;
};

}  // namespace orvo
