/*
 * Writes a node tree as JSON text and leaves reading to JsonTextReader. Serialize points sink at a
 * local string, resets the state of the write and lets WriteNode recurse over the tree. WriteNode
 * turns each value into tokens, and WriteToken decides about indentation, line breaks and escapes.
 * The stream receives the text only after the whole tree is done, so a tree that cannot be written
 * leaves it untouched. Since sink, depth and indentPending are members, one serializer can run
 * only one write at a time.
 */
#include "framework/storage/JsonSerializer.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberFormatter.h"
#include "engine/util/Utf8.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonTextReader.h"
#include "framework/storage/JsonValue.h"

namespace orvo {

// Literal stands for whatever goes out without quotes: null, booleans and numbers.
enum class JsonSerializer::Token {
    Comma,
    ArrayStart,
    ArrayEnd,
    ObjectStart,
    ObjectEnd,
    Colon,
    Literal,
    String
};

namespace {

// A number's general text, which reads back: 15 significant digits of the largest doubles
// round past the double range, so those take the shortest text that reads back exactly.
std::string NumberText(const JsonNode& node) {
    std::string text = *node.ToString();
    const auto* value = dynamic_cast<const JsonValue*>(&node);
    if (!value || value->TypeCode() != ValueTypeCode::Double) return text;
    const double real = value->ToDouble();
    // Only values this close to the limit can round past it, so other doubles skip the cost of
    // reading back.
    if (std::fabs(real) < 1e308) return text;
    double readBack = 0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), readBack);
    // The largest double, 1.7976931348623157E+308, shortened to 15 digits is
    // 1.79769313486232E+308. That lies above the range, so reading it back fails and the "R" text
    // is taken instead.
    if (read.ec != std::errc::result_out_of_range) return text;
    return engine::NumberFormatter::ToString(real, "R");
}

}  // namespace

JsonNodePtr JsonNode::Parse(std::string_view text) {
    return JsonSerializer().Deserialize(text);
}

JsonNodePtr JsonSerializer::Parse(std::string_view text) {
    return JsonSerializer().Deserialize(text);
}

JsonNodePtr JsonSerializer::Deserialize(std::string_view text) {
    return JsonTextReader(text).ReadDocument();
}

JsonNodePtr JsonSerializer::Deserialize(std::istream& stream) {
    const std::string text = ReadAll(stream);
    return Deserialize(text);
}

void JsonSerializer::Serialize(std::ostream& stream, const JsonNode* node) {
    Serialize(stream, node, compact);
}

void JsonSerializer::Serialize(std::ostream& stream, const JsonNode* node, bool compactOutput) {
    std::string text;
    sink = &text;
    writingCompact = compactOutput;
    depth = 0;
    indentPending = true;
    // sink points at the local text, so it must be cleared on a throw too, or it would outlive the
    // string.
    try {
        WriteNode(node);
    } catch (...) {
        sink = nullptr;
        throw;
    }
    sink = nullptr;
    WriteAll(stream, text);
}

void JsonSerializer::WriteNode(const JsonNode* node) {
    if (!node) {
        WriteToken(Token::Literal, "null");
        return;
    }
    switch (node->Type()) {
        case NodeType::Object: {
            WriteToken(Token::ObjectStart);
            bool first = true;
            for (const auto& [key, child] : node->ToObject()) {
                if (!first) WriteToken(Token::Comma);
                first = false;
                WriteToken(Token::String, key);
                WriteToken(Token::Colon);
                // A null child pointer is a valid entry and comes out as null.
                WriteNode(child.get());
            }
            WriteToken(Token::ObjectEnd);
            return;
        }
        case NodeType::Array: {
            WriteToken(Token::ArrayStart);
            bool first = true;
            for (const JsonNodePtr& child : node->ToArray()) {
                if (!first) WriteToken(Token::Comma);
                first = false;
                WriteNode(child.get());
            }
            WriteToken(Token::ArrayEnd);
            return;
        }
        case NodeType::Boolean:
            WriteToken(Token::Literal, node->ToBool() ? "true" : "false");
            return;
        case NodeType::Number:
            WriteToken(Token::Literal, NumberText(*node));
            return;
        case NodeType::String:
            WriteToken(Token::String, node->ToString().value_or(""));
            return;
    }
    // Reached by node types without a case above; it throws rather than leave a gap in the text.
    throw engine::FormatException("JsonSerializer: node type " +
                                  std::to_string(static_cast<int>(node->Type())) +
                                  " cannot be written");
}

// Ends the line but leaves the indentation to the next token, because depth may still change
// before that token is written.
void JsonSerializer::WriteNewline() {
    if (writingCompact) return;
    sink->push_back('\n');
    indentPending = true;
}

void JsonSerializer::WriteIndent() {
    // A value after a colon finds indentPending already cleared by its key, and so stays on the
    // key's line.
    if (writingCompact || !indentPending) return;
    indentPending = false;
    std::string unit;
    engine::Utf8::Append(unit, indentChar);
    // With depth 2 and indentWidth 4 this appends eight copies of unit, which may be several bytes
    // long as it holds indentChar in UTF-8.
    for (int i = 0; i < depth * indentWidth; ++i) {
        sink->append(unit);
    }
}

void JsonSerializer::WriteToken(Token token, std::string_view text) {
    switch (token) {
        case Token::Comma:
            sink->push_back(',');
            WriteNewline();
            return;
        case Token::ArrayStart:
        case Token::ObjectStart:
            // A tree that contains itself would otherwise recurse until the stack runs out.
            if (depth >= kMaxDepth) {
                throw engine::FormatException("JsonSerializer: the tree nests deeper than " +
                                              std::to_string(kMaxDepth) + " levels");
            }
            WriteIndent();
            sink->push_back(token == Token::ArrayStart ? '[' : '{');
            // Raised after the bracket, so that the bracket keeps the outer indentation and the
            // contents get the deeper one.
            ++depth;
            WriteNewline();
            return;
        case Token::ArrayEnd:
        case Token::ObjectEnd:
            // Lowered before the indentation is written, so that the closing bracket lines up with
            // the line that opened the container.
            --depth;
            WriteNewline();
            WriteIndent();
            sink->push_back(token == Token::ArrayEnd ? ']' : '}');
            return;
        case Token::Colon:
            sink->push_back(':');
            if (!writingCompact) sink->push_back(' ');
            return;
        case Token::Literal:
            WriteIndent();
            WriteEscaped(text);
            return;
        case Token::String:
            WriteIndent();
            sink->push_back('"');
            WriteEscaped(text);
            sink->push_back('"');
            return;
    }
}

// Works byte by byte, which suits UTF-8: the bytes of a multi-byte character are all above 127 and
// match none of the cases. Each escape written here is one that JsonTextReader::ReadEscape turns
// back into the same byte, \0 included.
void JsonSerializer::WriteEscaped(std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '"':
                sink->append("\\\"");
                break;
            case '\\':
                sink->append("\\\\");
                break;
            case '\0':
                sink->append("\\0");
                break;
            case '\b':
                sink->append("\\b");
                break;
            case '\t':
                sink->append("\\t");
                break;
            case '\n':
                sink->append("\\n");
                break;
            case '\f':
                sink->append("\\f");
                break;
            case '\r':
                sink->append("\\r");
                break;
            default:
                sink->push_back(c);
                break;
        }
    }
}

}  // namespace orvo
