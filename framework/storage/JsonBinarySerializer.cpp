/*
 * Turns a node tree into one byte string and back with two recursive walks that mirror each other.
 * Writing appends to a string that goes to the stream only once the whole tree is encoded; reading
 * takes the whole input first and moves one cursor over it, checking the bytes left before each
 * take. Both walks count the containers they are inside and stop by exception, after which the
 * walker is dropped. The two sides must change together, since bytes are taken in exactly the
 * order they were put. Nodes that are read come from an arena the reader creates and closes.
 */
#include "framework/storage/JsonBinarySerializer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/util/Exceptions.h"
#include "engine/util/Utf8.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"
#include "framework/storage/NodeArena.h"

namespace orvo {
namespace {

// The smallest node is a Boolean value (type byte, code byte, payload byte) and the smallest
// object entry a one-byte key length before one; counts are checked against these.
constexpr std::size_t kSmallestNode = 3;
constexpr std::size_t kSmallestEntry = 1 + kSmallestNode;
// Stands in the count field of an object to mean a null node, so a null takes five bytes: the
// Object type byte and FF FF FF FF.
constexpr std::int32_t kNullCount = -1;
// Lengths stop at 2147483647 although the encoding could carry 32 bits; writer and reader both
// enforce this limit.
constexpr std::uint32_t kMaxStringLength = std::numeric_limits<std::int32_t>::max();

// Appends to a string the caller owns and must keep alive. After an exception the string holds a
// partial tree and depth_ is not wound back, so neither may be used further.
class BinaryNodeWriter {
  public:
    explicit BinaryNodeWriter(std::string& out) : out_(out) {}

    // Writes one node and, through WriteObject and WriteArray, everything below it. Null is
    // handled before the type is asked for, which makes it valid as the root, as an array element
    // and as an object's child.
    void WriteNode(const JsonNode* node) {
        if (!node) {
            PutByte(static_cast<std::uint8_t>(NodeType::Object));
            PutFixed(static_cast<std::uint32_t>(kNullCount));
            return;
        }
        switch (node->Type()) {
            case NodeType::Object:
                WriteObject(node->ToObject());
                return;
            case NodeType::Array:
                WriteArray(node->ToArray());
                return;
            default:
                break;
        }
        // Whatever is neither object nor array has to be a JsonValue, because WriteValue needs its
        // exact type code; the checked cast turns any other class into an exception.
        const auto* value = dynamic_cast<const JsonValue*>(node);
        if (!value) {
            throw engine::FormatException("JsonBinarySerializer: a node of type " +
                                          std::string(NodeTypeName(node->Type())) +
                                          " that is no value cannot be written");
        }
        WriteValue(*value);
    }

  private:
    // Called by containers only, before they put a byte; values and nulls do not count as a level.
    // Each successful call is paired with the --depth_ at the end of the container.
    void Enter() {
        // A tree that contains itself would otherwise recurse until the stack runs out.
        if (++depth_ > NodeSerializer::kMaxDepth) {
            throw engine::FormatException("JsonBinarySerializer: the tree nests deeper than " +
                                          std::to_string(NodeSerializer::kMaxDepth) + " levels");
        }
    }

    void WriteObject(const JsonObject& object) {
        Enter();
        PutByte(static_cast<std::uint8_t>(NodeType::Object));
        PutCount(object.Items().size());
        for (const auto& [key, child] : object) {
            PutString(key);
            WriteNode(child.get());
        }
        --depth_;
    }

    void WriteArray(const JsonArray& array) {
        Enter();
        PutByte(static_cast<std::uint8_t>(NodeType::Array));
        PutCount(array.Items().size());
        for (const JsonNodePtr& child : array) {
            WriteNode(child.get());
        }
        --depth_;
    }

    // The type code picks both the header and the width of the payload. The six numeric codes
    // share NodeType::Number, so the code byte is what lets an Int32 and a UInt32 with the same
    // bits read back as different values.
    void WriteValue(const JsonValue& value) {
        const ValueTypeCode code = value.TypeCode();
        switch (code) {
            case ValueTypeCode::Boolean:
                PutHeader(NodeType::Boolean, code);
                PutByte(value.ToBool() ? 1 : 0);
                return;
            case ValueTypeCode::Int32:
                PutHeader(NodeType::Number, code);
                PutFixed(static_cast<std::uint32_t>(value.ToInt()));
                return;
            case ValueTypeCode::UInt32:
                PutHeader(NodeType::Number, code);
                PutFixed(value.ToUInt());
                return;
            case ValueTypeCode::Int64:
                PutHeader(NodeType::Number, code);
                PutFixed(static_cast<std::uint64_t>(value.ToLong()));
                return;
            case ValueTypeCode::UInt64:
                PutHeader(NodeType::Number, code);
                PutFixed(value.ToULong());
                return;
            case ValueTypeCode::Single:
                PutHeader(NodeType::Number, code);
                // The bit pattern is stored instead of a converted number, so negative zero and
                // fractions come back exactly.
                PutFixed(std::bit_cast<std::uint32_t>(value.ToFloat()));
                return;
            case ValueTypeCode::Double:
                PutHeader(NodeType::Number, code);
                PutFixed(std::bit_cast<std::uint64_t>(value.ToDouble()));
                return;
            case ValueTypeCode::String: {
                PutHeader(NodeType::String, code);
                // The local keeps the text alive while PutString reads it through a view. A null
                // text is written with length 0 and so reads back as a string of length 0, not as
                // null.
                const NullableString text = value.ToString();
                PutString(text ? std::string_view(*text) : std::string_view());
                return;
            }
            case ValueTypeCode::Empty:
                break;
        }
        throw engine::FormatException("JsonBinarySerializer: a value of type code " +
                                      std::to_string(static_cast<int>(code)) + " (" +
                                      ValueTypeCodeName(code) + ") cannot be written");
    }

    void PutByte(std::uint8_t byte) { out_.push_back(static_cast<char>(byte)); }

    void PutHeader(NodeType type, ValueTypeCode code) {
        const char header[2] = {static_cast<char>(type), static_cast<char>(code)};
        out_.append(header, 2);
    }

    // Shifting the value, not copying its memory, gives little-endian bytes on any host: the
    // 32-bit value 258 becomes 02 01 00 00. Signed callers cast to the unsigned type of the same
    // width first.
    template <typename UInt>
    void PutFixed(UInt value) {
        char bytes[sizeof(UInt)];
        for (std::size_t i = 0; i < sizeof(UInt); ++i) {
            bytes[i] = static_cast<char>(value >> (8 * i));
        }
        out_.append(bytes, sizeof(UInt));
    }

    // The reader takes counts as signed and gives negative ones a meaning of their own, so a count
    // of 2^31 or more must not be written.
    void PutCount(std::size_t count) {
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw engine::FormatException("JsonBinarySerializer: " + std::to_string(count) +
                                          " children do not fit a 32-bit count");
        }
        PutFixed(static_cast<std::uint32_t>(count));
    }

    void PutString(std::string_view text) {
        if (text.size() > kMaxStringLength) {
            throw engine::FormatException("JsonBinarySerializer: a string of " +
                                          std::to_string(text.size()) +
                                          " bytes is longer than a 32-bit length");
        }
        auto length = static_cast<std::uint32_t>(text.size());
        // Emits seven bits at a time, lowest first, with the top bit set while more follow. A
        // length of 300 gives AC 02: 300 has low bits 2C, plus 80 is AC, and 300 >> 7 is 2.
        while (length >= 0x80) {
            PutByte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        PutByte(static_cast<std::uint8_t>(length));
        out_.append(text);
    }

    std::string& out_;
    int depth_ = 0;
};

// Reads one tree from bytes that must stay valid while the reader lives, since the cursor and the
// views from TakeString point into them. Use a reader for a single ReadTree.
class BinaryNodeReader {
  public:
    explicit BinaryNodeReader(std::string_view bytes)
        : begin_(reinterpret_cast<const std::uint8_t*>(bytes.data())),
          pos_(begin_),
          end_(begin_ + bytes.size()),
          arena_(new NodeArena(bytes.size())) {}
    // Also runs when reading threw. The arena is closed and not deleted here because the returned
    // tree outlives the reader and its lists still refer to the arena.
    ~BinaryNodeReader() { arena_->Close(); }
    // A copy would close the same arena a second time.
    BinaryNodeReader(const BinaryNodeReader&) = delete;
    BinaryNodeReader& operator=(const BinaryNodeReader&) = delete;

    // The root may be null, when the input is a stored null node. Leftover bytes are an error, so
    // a valid tree with data appended is refused as a whole.
    JsonNodePtr ReadTree() {
        JsonNodePtr root = ReadNode();
        if (pos_ != end_) {
            Fail(std::to_string(end_ - pos_) + " bytes follow the tree");
        }
        return root;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw engine::FormatException("JsonBinarySerializer: " + what + " (at byte " +
                                      std::to_string(pos_ - begin_) + ")");
    }

    // Need calls this only when wanted exceeds Left(), so the subtraction cannot wrap: 4 bytes
    // wanted with 1 left reports 3 bytes too early.
    [[noreturn]] void Truncated(std::size_t wanted) const {
        throw engine::EndOfStreamException(
            "JsonBinarySerializer: the data ends " + std::to_string(wanted - Left()) +
            " bytes too early (at byte " + std::to_string(pos_ - begin_) + ")");
    }

    std::size_t Left() const { return static_cast<std::size_t>(end_ - pos_); }

    // Compares sizes and never forms pos_ + count, which could point far past the buffer for a
    // large count taken from the input.
    void Need(std::size_t count) const {
        if (Left() < count) Truncated(count);
    }

    std::uint8_t TakeByte() {
        Need(1);
        return *pos_++;
    }

    template <typename UInt>
    UInt TakeFixed() {
        Need(sizeof(UInt));
        UInt value = 0;
        for (std::size_t i = 0; i < sizeof(UInt); ++i) {
            // Each byte is widened to UInt before the shift; a 64-bit value shifts by up to 56,
            // more than an int can take.
            value |= static_cast<UInt>(static_cast<UInt>(pos_[i]) << (8 * i));
        }
        pos_ += sizeof(UInt);
        return value;
    }

    std::int32_t TakeCount() { return static_cast<std::int32_t>(TakeFixed<std::uint32_t>()); }

    // Return the text of a string, valid until the next string is taken.
    std::string_view TakeString() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift == 35) Fail("a string length is longer than 5 bytes");
            const std::uint8_t byte = TakeByte();
            // The fifth byte may only carry the top 4 bits of a 32-bit value.
            if (shift == 28 && byte > 0x0F) Fail("a string length does not fit 32 bits");
            // Reverses PutString: for AC 02 the first byte gives 2C, which is 44, and the second 2
            // << 7, which is 256, together 300.
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        if (length > kMaxStringLength) {
            Fail("the string length " + std::to_string(length) + " is beyond 2^31-1");
        }
        Need(length);
        const std::string_view raw(reinterpret_cast<const char*>(pos_), length);
        pos_ += length;
        bool ascii = true;
        for (char c : raw) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        // The full UTF-8 check runs only for text with a byte of 80 or above. Valid text is
        // returned as a view into the input; malformed text goes to repaired_, which the next
        // repair overwrites.
        if (ascii || engine::Utf8::IsValid(raw)) return raw;
        repaired_ = engine::Utf8::Sanitize(raw);
        return repaired_;
    }

    // Bounds the recursion by input: a nested array costs only five bytes per level, so a small
    // file could otherwise exhaust the stack.
    void Enter() {
        if (++depth_ > NodeSerializer::kMaxDepth) {
            Fail("nesting deeper than " + std::to_string(NodeSerializer::kMaxDepth) + " levels");
        }
    }

    JsonNodePtr ReadNode() {
        const std::uint8_t type = TakeByte();
        switch (static_cast<NodeType>(type)) {
            case NodeType::Object:
                return ReadObject();
            case NodeType::Array:
                return ReadArray();
            // The three value types share one path, as the code byte that follows decides which
            // value is made.
            case NodeType::Boolean:
            case NodeType::Number:
            case NodeType::String:
                return ReadValue();
        }
        // Steps back so that the position in the message is that of the unknown byte and not of
        // the one after it.
        --pos_;
        Fail("unknown node type " + std::to_string(type));
    }

    JsonNodePtr ReadObject() {
        const std::int32_t count = TakeCount();
        // Returns before Enter, so a null adds no level and makes no container.
        if (count == kNullCount) return nullptr;
        if (count < kNullCount) Fail("the object count " + std::to_string(count) + " is negative");
        Enter();
        JsonObjectPtr object = arena_->MakeObject();
        // Local to this call on purpose: nested objects read their own keys while this one's value
        // is being read, and a shared buffer would be overwritten by them.
        std::string repairedKey;
        // The count is only a claim until the entries are read. With a count of 1000000 and 40
        // bytes left, room is made for 40 / 4 = 10 entries, and the loop then fails at the end of
        // the data.
        object->Reserve(std::min(static_cast<std::size_t>(count), Left() / kSmallestEntry));
        for (std::int32_t i = 0; i < count; ++i) {
            // The key must outlive reading its value only when it was repaired.
            std::string_view key = TakeString();
            if (key.data() == repaired_.data()) key = repairedKey.assign(key);
            object->Add(key, ReadNode());
        }
        --depth_;
        return object;
    }

    JsonNodePtr ReadArray() {
        const std::int32_t count = TakeCount();
        // Unlike for objects, -1 is an error here too, because a null is stored only in the object
        // form.
        if (count < 0) Fail("the array count " + std::to_string(count) + " is negative");
        Enter();
        JsonArrayPtr array = arena_->MakeArray();
        array->Reserve(std::min(static_cast<std::size_t>(count), Left() / kSmallestNode));
        for (std::int32_t i = 0; i < count; ++i) {
            array->Add(ReadNode());
        }
        --depth_;
        return array;
    }

    JsonNodePtr ReadValue() {
        const std::uint8_t code = TakeByte();
        switch (static_cast<ValueTypeCode>(code)) {
            case ValueTypeCode::Boolean:
                // Any nonzero byte reads as true, while the writer puts only 0 or 1.
                return arena_->MakeValue(TakeByte() != 0);
            case ValueTypeCode::Int32:
                return arena_->MakeValue(static_cast<std::int32_t>(TakeFixed<std::uint32_t>()));
            case ValueTypeCode::UInt32:
                return arena_->MakeValue(TakeFixed<std::uint32_t>());
            case ValueTypeCode::Int64:
                return arena_->MakeValue(static_cast<std::int64_t>(TakeFixed<std::uint64_t>()));
            case ValueTypeCode::UInt64:
                return arena_->MakeValue(TakeFixed<std::uint64_t>());
            case ValueTypeCode::Single:
                return arena_->MakeValue(std::bit_cast<float>(TakeFixed<std::uint32_t>()));
            case ValueTypeCode::Double:
                return arena_->MakeValue(std::bit_cast<double>(TakeFixed<std::uint64_t>()));
            case ValueTypeCode::String:
                return arena_->MakeString(TakeString());
            case ValueTypeCode::Empty:
                break;
        }
        --pos_;
        Fail("unknown value type code " + std::to_string(code));
    }

    // Declared in this order because members are initialized in declaration order, and pos_ and
    // end_ are computed from begin_.
    const std::uint8_t* begin_;
    const std::uint8_t* pos_;
    const std::uint8_t* end_;
    NodeArena* arena_;
    std::string repaired_;
    int depth_ = 0;
};

}  // namespace

std::string JsonBinarySerializer::ToBytes(const JsonNode* node) {
    std::string bytes;
    BinaryNodeWriter(bytes).WriteNode(node);
    return bytes;
}

JsonNodePtr JsonBinarySerializer::FromBytes(std::string_view bytes) {
    return BinaryNodeReader(bytes).ReadTree();
}

void JsonBinarySerializer::Serialize(std::ostream& stream, const JsonNode* node) {
    // The tree is encoded in full before WriteAll is called, so a tree that cannot be written
    // leaves the stream untouched.
    WriteAll(stream, ToBytes(node));
}

JsonNodePtr JsonBinarySerializer::Deserialize(std::istream& stream) {
    // The result of ReadAll lives until FromBytes has returned, which keeps the reader's pointers
    // valid for the whole parse.
    return FromBytes(ReadAll(stream));
}

}  // namespace orvo
