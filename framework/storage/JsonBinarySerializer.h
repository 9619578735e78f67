#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "framework/storage/JsonNode.h"
#include "framework/storage/NodeSerializer.h"

namespace orvo {

// The binary node format of the save file, which keeps every value's exact type code. A node is
// its NodeType byte and a body: an object has an int32 count (-1: a null node) and that many
// key strings each followed by a node; an array an int32 count and that many nodes; a value its
// ValueTypeCode byte and payload. Numbers are little-endian; strings are a 7-bit encoded byte
// length and UTF-8 bytes. One tree per stream, nothing after it.
//
// Reading treats the bytes as outside input: truncation raises engine::EndOfStreamException;
// an unknown node type or type code, a negative count, a string length beyond 32 bits, nesting
// deeper than kMaxDepth and bytes after the tree raise engine::FormatException; a duplicate key
// raises engine::ArgumentException. Counts never reserve more than the bytes left can hold, and
// malformed UTF-8 reads as U+FFFD.
class JsonBinarySerializer final : public NodeSerializer {
  public:
    JsonBinarySerializer() = default;

    // Write the tree; an Empty value raises engine::FormatException with nothing written.
    void Serialize(std::ostream& stream, const JsonNode* node) override;
    // Read the tree that the rest of the stream holds.
    JsonNodePtr Deserialize(std::istream& stream) override;

    // Return the bytes of the tree.
    static std::string ToBytes(const JsonNode* node);
    // Read the tree that the bytes hold.
    static JsonNodePtr FromBytes(std::string_view bytes);
};

}  // namespace orvo
