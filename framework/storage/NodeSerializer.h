#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "framework/storage/JsonNode.h"

namespace orvo {

// Writes a node tree to a byte stream and reads one back; the file storage saves and loads
// trees through it. The stream stays the caller's: it closes it after the call, also when the
// call raised.
class NodeSerializer {
  public:
    // Deepest nesting of objects and arrays either direction accepts. Readers refuse deeper
    // input with engine::FormatException, so damaged data cannot exhaust the stack; writers
    // refuse deeper trees the same way, so a tree that contains itself raises instead of
    // recursing forever.
    static constexpr int kMaxDepth = 128;
    // Most bytes a tree is read from. A save is far smaller; a damaged file or a stream without
    // end raises engine::FormatException here instead of filling memory.
    static constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;

    virtual ~NodeSerializer() = default;

    // Write the tree rooted at node (null allowed) to the stream. engine::IOException when the
    // stream fails; errors of the tree propagate and leave nothing written.
    virtual void Serialize(std::ostream& stream, const JsonNode* node) = 0;
    // Read one tree from the rest of the stream; null for a stored null tree. Malformed input
    // raises (engine::FormatException, engine::EndOfStreamException, engine::ArgumentException
    // for a duplicate key).
    virtual JsonNodePtr Deserialize(std::istream& stream) = 0;

  protected:
    // Return every byte left in the stream; more than kMaxBytes raise engine::FormatException.
    static std::string ReadAll(std::istream& stream);
    // Write the bytes and flush; engine::IOException when the stream fails.
    static void WriteAll(std::ostream& stream, std::string_view bytes);

    NodeSerializer() = default;
    NodeSerializer(const NodeSerializer&) = default;
    NodeSerializer& operator=(const NodeSerializer&) = default;
};

}  // namespace orvo
