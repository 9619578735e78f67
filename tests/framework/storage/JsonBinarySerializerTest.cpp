/*
 * Pins down the byte format of JsonBinarySerializer and the errors it raises. Trees are built with
 * small helpers, turned into bytes and back, and compared through Dump, which shows types as well
 * as values, or through hex text. Further tests feed malformed bytes, malformed UTF-8, excessive
 * nesting and endless input, and check that the reader refuses or repairs them as the format
 * demands. The byte forms and the stream forms have to agree, and some tests hold the JSON text
 * reader to the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonSerializer.h"
#include "framework/storage/JsonValue.h"
#include "framework/storage/NodeDump.h"

namespace orvo {
namespace {

// "00 FF" -> the two bytes.
std::string Bytes(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        // Takes two digits at a time, so pairs must be complete: "C8 01" gives the bytes 200 and
        // 1.
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

std::string Hex(std::string_view bytes) {
    std::string hex;
    for (char c : bytes) {
        // Room for a space, two digits and the terminator. The cast to unsigned char below keeps a
        // byte such as FF from being sign-extended and printed with eight digits.
        char digits[4];
        std::snprintf(digits, sizeof digits, hex.empty() ? "%02X" : " %02X",
                      static_cast<unsigned char>(c));
        hex += digits;
    }
    return hex;
}

// The argument's C++ type selects the stored type code, so 300 becomes an Int32, 1.5f a Single and
// 1.5 a Double.
template <typename T>
JsonNodePtr Value(T value) {
    return std::make_shared<JsonValue>(value);
}

JsonNodePtr ObjectWith(const std::string& key, JsonNodePtr child) {
    auto object = std::make_shared<JsonObject>();
    object->Add(key, std::move(child));
    return object;
}

JsonNodePtr ArrayOf(std::initializer_list<JsonNodePtr> children) {
    auto array = std::make_shared<JsonArray>();
    for (const JsonNodePtr& child : children) {
        // A null child is added as it is and counts as an element.
        array->Add(child);
    }
    return array;
}

TEST(JsonBinarySerializerTest, ExampleTreesHaveTheirBytesBothWays) {
    // Longer than 127, so the key's length needs two bytes.
    const std::string longKey(200, 'k');
    struct Case {
        const char* name;
        JsonNodePtr tree;
        std::string hex;
    };
    // Numbers are little-endian: 300 is 0x012C and is stored as 2C 01 00 00. Lengths hold seven
    // bits per byte, with the high bit set while more follow: 200 is 72 plus 1 times 128, stored
    // as C8 01. A null node is written as an object with count -1, both as the root and as a
    // child.
    const Case cases[] = {
        {"null root", nullptr, "00 FF FF FF FF"},
        {"empty object", std::make_shared<JsonObject>(), "00 00 00 00 00"},
        {"empty array", std::make_shared<JsonArray>(), "01 00 00 00 00"},
        {"key a holding true", ObjectWith("a", Value(true)), "00 01 00 00 00 01 61 02 03 01"},
        {"Int64 -2", Value(std::int64_t{-2}), "03 0B FE FF FF FF FF FF FF FF"},
        {"Int32 300", Value(300), "03 09 2C 01 00 00"},
        {"UInt32 max", Value(std::uint32_t{0xFFFFFFFF}), "03 0A FF FF FF FF"},
        {"UInt64 2^63", Value(std::uint64_t{1} << 63), "03 0C 00 00 00 00 00 00 00 80"},
        {"Single 1.5", Value(1.5f), "03 0D 00 00 C0 3F"},
        {"Double -1.5", Value(-1.5), "03 0E 00 00 00 00 00 00 F8 BF"},
        {"Boolean false", Value(false), "02 03 00"},
        {"String e-acute", Value("\xC3\xA9"), "04 12 02 C3 A9"},
        {"null String", Value(NullableString()), "04 12 00"},
        {"array of null and 1", ArrayOf({nullptr, Value(1)}),
         "01 02 00 00 00 00 FF FF FF FF 03 09 01 00 00 00"},
        {"object with a null value", ObjectWith("n", nullptr),
         "00 01 00 00 00 01 6E 00 FF FF FF FF"},
        {"200-character key", ObjectWith(longKey, Value(false)),
         "00 01 00 00 00 C8 01 " + Hex(longKey) + " 02 03 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(JsonBinarySerializer::ToBytes(c.tree.get())), c.hex);
        const JsonNodePtr read = JsonBinarySerializer::FromBytes(Bytes(c.hex));
        // The null root is ruled out first, as it has no type to ask for.
        if (c.tree && c.tree->Type() == NodeType::String && c.tree->ToString() == std::nullopt) {
            // A null string is written as the empty string.
            EXPECT_EQ(Dump(read.get()), "String ''");
        } else {
            EXPECT_EQ(Dump(read.get()), Dump(c.tree.get()));
        }
    }
}

TEST(JsonBinarySerializerTest, StreamFormsMatchTheByteForms) {
    const JsonNodePtr tree = ObjectWith("a", ArrayOf({Value(1.5), Value("x")}));
    std::ostringstream out;
    JsonBinarySerializer().Serialize(out, tree.get());
    // The stream form adds no header or length of its own.
    EXPECT_EQ(out.str(), JsonBinarySerializer::ToBytes(tree.get()));
    std::istringstream in(out.str());
    EXPECT_EQ(Dump(JsonBinarySerializer().Deserialize(in).get()), Dump(tree.get()));
}

TEST(JsonBinarySerializerTest, RoundTripKeepsKeyOrderAndExactTypeCodes) {
    auto root = std::make_shared<JsonObject>();
    // The keys are not in alphabetical order, so a reader or writer that sorted them would change
    // the dump.
    root->Set("zeta", true);
    root->Set("alpha", std::int32_t{std::numeric_limits<std::int32_t>::min()});
    // Four of these entries hold 7 in different types, so a reader that widened or merged number
    // types would be noticed.
    root->Set("u32", std::uint32_t{7});
    root->Set("i64", std::int64_t{7});
    root->Set("u64", std::numeric_limits<std::uint64_t>::max());
    root->Set("single", 7.0f);
    root->Set("double", 7.0);
    // NaN is unequal even to itself, and -0 equals 0, so comparing numbers could not verify these
    // two; text and bytes can.
    root->Set("nan", std::numeric_limits<double>::quiet_NaN());
    root->Set("negzero", -0.0f);
    root->Set("text", "\xE2\x82\xAC with \"quotes\" and \\");
    // The explicit length keeps the zero byte and the b after it, which a plain literal would
    // lose.
    root->Set("nul", std::string("a\0b", 3));
    root->Set("empty", "");
    root->Set("none", nullptr);
    auto nested = std::make_shared<JsonArray>();
    nested->Add(std::make_shared<JsonObject>());
    nested->Add(nullptr);
    nested->Add(std::make_shared<JsonValue>(std::int64_t{-1}));
    root->Set("nested", nested);
    // Enough keys to leave the small-object scan for the hashed index.
    auto many = std::make_shared<JsonObject>();
    // Counts down so that insertion order differs from numeric order.
    for (int i = 40; i > 0; --i) {
        many->Set("key" + std::to_string(i), i);
    }
    root->Set("many", many);

    const std::string bytes = JsonBinarySerializer::ToBytes(root.get());
    const JsonNodePtr read = JsonBinarySerializer::FromBytes(bytes);
    EXPECT_EQ(Dump(read.get()), Dump(root.get()));
    // Bit-exact: writing what was read gives the same bytes (NaN payload and -0 included).
    EXPECT_EQ(Hex(JsonBinarySerializer::ToBytes(read.get())), Hex(bytes));
    // Looks a key up in the tree that was read, which the dump comparison does not do.
    EXPECT_EQ(read->GetObject("many")->GetInt("key17", 0), 17);
}

TEST(JsonBinarySerializerTest, ReadNodesOutliveTheirRoot) {
    const std::string longText(100, 'y');
    const std::string bytes =
        JsonBinarySerializer::ToBytes(ObjectWith("a", ArrayOf({Value(longText)})).get());
    JsonNodePtr root = JsonBinarySerializer::FromBytes(bytes);
    const JsonArrayPtr a = root->GetArray("a");
    // Drops the root's last reference. The array and its text must stay valid through the child
    // pointer alone, and 100 characters are too long for the usual in-place string buffers.
    root.reset();
    EXPECT_EQ(a->At(0)->ToString(), longText);
}

struct HostileCase {
    const char* name;
    std::string bytes;
    const char* error;
};

// Returns the kind name of the engine exception that reading raises. Exceptions from outside the
// engine are not caught and fail the test.
std::string ErrorOf(const std::string& bytes) {
    try {
        JsonBinarySerializer::FromBytes(bytes);
    } catch (const engine::Exception& error) {
        return error.KindName();
    }
    return "no error";
}

std::string Repeat(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

TEST(JsonBinarySerializerTest, HostileBytesRaiseACleanError) {
    constexpr const char* kEnd = "EndOfStreamException";
    constexpr const char* kFormat = "FormatException";
    // Input that stops too early gives an end-of-stream error, and input that breaks a rule gives
    // a format error. The length FF FF FF FF 07 is 2^31 - 1 and allowed, so it fails for lack of
    // bytes, while a last byte of 08 makes 2^31 and is refused. In 04 12 80 the high bit promises
    // another length byte that does not come. A count of -1 means null for objects but is refused
    // for arrays.
    const HostileCase cases[] = {
        {"no bytes", "", kEnd},
        {"count cut short", Bytes("00 05 00 00"), kEnd},
        {"key cut short", Bytes("00 01 00 00 00 05 61"), kEnd},
        {"value missing after key", Bytes("00 01 00 00 00 01 61"), kEnd},
        {"payload cut short", Bytes("03 0B FE FF"), kEnd},
        {"string length cut short", Bytes("04 12 80"), kEnd},
        {"node type 5", Bytes("05"), kFormat},
        {"node type 255", Bytes("FF"), kFormat},
        {"type code 4", Bytes("03 04 00 00 00 00"), kFormat},
        {"type code Empty", Bytes("04 00"), kFormat},
        {"duplicate key", Bytes("00 02 00 00 00 01 61 02 03 01 01 61 02 03 00"),
         "ArgumentException"},
        {"100,000-deep arrays", Repeat(Bytes("01 01 00 00 00"), 100000), kFormat},
        {"100,000-deep objects", Repeat(Bytes("00 01 00 00 00 01 61"), 100000), kFormat},
        {"string length 2^31", Bytes("04 12 80 80 80 80 08 61"), kFormat},
        {"string length of 6 bytes", Bytes("04 12 80 80 80 80 80 01"), kFormat},
        {"string length beyond 32 bits", Bytes("04 12 FF FF FF FF 10"), kFormat},
        {"string longer than the bytes left", Bytes("04 12 FF FF FF FF 07 61"), kEnd},
        {"negative array count", Bytes("01 FE FF FF FF"), kFormat},
        {"array count -1", Bytes("01 FF FF FF FF"), kFormat},
        {"object count -2", Bytes("00 FE FF FF FF"), kFormat},
        {"huge array count", Bytes("01 FF FF FF 7F 02 03 01"), kEnd},
        {"huge object count", Bytes("00 FF FF FF 7F"), kEnd},
        {"trailing byte after a value", Bytes("02 03 01 00"), kFormat},
        {"trailing bytes after a null root", Bytes("00 FF FF FF FF 00 FF FF FF FF"), kFormat},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.bytes), c.error);
        // The stream form must refuse the same bytes; here the exact error kind is left open.
        std::istringstream in(c.bytes);
        EXPECT_THROW(JsonBinarySerializer().Deserialize(in), engine::Exception);
    }
}

TEST(JsonBinarySerializerTest, ReaderIsLenientWhereTheFormatAllows) {
    struct Case {
        const char* name;
        const char* hex;
        const char* dump;
    };
    // The type code decides what is read, whatever value node type stands before it. The length 81
    // 00 is 1 plus 0 times 128, so two bytes encode a length of 1. In C3 28 the first byte is
    // replaced and the second, a parenthesis, is kept.
    const Case cases[] = {
        {"non-zero boolean byte", "02 03 05", "Boolean True"},
        {"node type chosen by the code", "04 03 01", "Boolean True"},
        {"string under the number node type", "03 12 01 61", "String 'a'"},
        {"malformed UTF-8 value", "04 12 02 C3 28", "String '\\xEF\\xBF\\xBD('"},
        {"malformed UTF-8 key", "00 01 00 00 00 01 FF 02 03 01", "{\xEF\xBF\xBD:Boolean True}"},
        {"overlong length encoding", "04 12 81 00 61", "String 'a'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(JsonBinarySerializer::FromBytes(Bytes(c.hex)).get()), c.dump);
    }
}

TEST(JsonBinarySerializerTest, BothReadersReplaceMalformedUtf8InKeysAndValues) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string bytes;
        std::string read;
    };
    // A sequence that is valid so far but cut short gives one replacement character, as F0 9F 98
    // does. Where the second byte is already impossible, each byte is replaced alone, so C0 AF
    // gives two and ED A0 80 gives three.
    const Case cases[] = {
        {"four bytes cut after the third", "\xF0\x9F\x98", kReplacement},
        {"four bytes cut before a letter", "\xF0\x9F\x98x", kReplacement + "x"},
        {"three bytes cut after the second", "\xE2\x82", kReplacement},
        {"overlong two bytes", "\xC0\xAF", kReplacement + kReplacement},
        {"overlong three bytes", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80",
         kReplacement + kReplacement + kReplacement + kReplacement},
        {"genuine U+FFFD", kReplacement, kReplacement},
        {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    // One length byte is enough because the samples are at most four bytes long; from 128 on the
    // high bit would announce a further byte.
    const auto binaryString = [](const std::string& text) {
        return std::string(1, static_cast<char>(text.size())) + text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string value = Dump(Value(c.read).get());
        const std::string jsonKey = "{" + c.read + ":Int32 1}";
        EXPECT_EQ(Dump(JsonBinarySerializer::FromBytes("\x04\x12" + binaryString(c.bytes)).get()),
                  value);
        // The explicit length of 5 is needed because the header begins with a zero byte.
        EXPECT_EQ(Dump(JsonBinarySerializer::FromBytes(std::string("\x00\x01\x00\x00\x00", 5) +
                                                       binaryString(c.bytes) + "\x02\x03\x01")
                           .get()),
                  "{" + c.read + ":Boolean True}");
        EXPECT_EQ(Dump(JsonNode::Parse("\"" + c.bytes + "\"").get()), value);
        // An escape ahead of the bad bytes checks that text which has to be unescaped is repaired
        // in the same way.
        EXPECT_EQ(Dump(JsonNode::Parse("\"\\t" + c.bytes + "\"").get()),
                  Dump(Value("\t" + c.read).get()));
        EXPECT_EQ(Dump(JsonNode::Parse("{\"" + c.bytes + "\": 1}").get()), jsonKey);
        // The JSON reader also accepts keys without quotes, and they get the same repair.
        EXPECT_EQ(Dump(JsonNode::Parse("{" + c.bytes + ": 1}").get()), jsonKey);
    }
    // What was read is what the writer writes back.
    EXPECT_EQ(Hex(JsonBinarySerializer::ToBytes(
                  JsonBinarySerializer::FromBytes(Bytes("04 12 03 F0 9F 98")).get())),
              "04 12 03 EF BF BD");
}

TEST(JsonBinarySerializerTest, NestingLimitHoldsBothWays) {
    const int limit = NodeSerializer::kMaxDepth;
    JsonArrayPtr root = std::make_shared<JsonArray>();
    // Starts at 1 because the root is already one level, so the finished chain is exactly as deep
    // as the limit.
    for (int i = 1; i < limit; ++i) {
        auto parent = std::make_shared<JsonArray>();
        parent->Add(root);
        root = parent;
    }
    const std::string bytes = JsonBinarySerializer::ToBytes(root.get());
    EXPECT_EQ(Dump(JsonBinarySerializer::FromBytes(bytes).get()), Dump(root.get()));

    auto deeper = std::make_shared<JsonArray>();
    deeper->Add(root);
    EXPECT_THROW(JsonBinarySerializer::ToBytes(deeper.get()), engine::FormatException);
    // The writer refuses this depth, so the extra level is put around the valid bytes by hand to
    // test the reader.
    EXPECT_EQ(ErrorOf(Bytes("01 01 00 00 00") + bytes), "FormatException");

    // An array that contains itself has no end, so the depth limit is what stops the writer.
    auto cycle = std::make_shared<JsonArray>();
    cycle->Add(cycle);
    EXPECT_THROW(JsonBinarySerializer::ToBytes(cycle.get()), engine::FormatException);
    cycle->Clear();  // break the cycle so the node is freed
}

TEST(JsonBinarySerializerTest, WriterRaisesOnAnEmptyValueAndWritesNothing) {
    auto root = std::make_shared<JsonObject>();
    root->Set("ok", 1);
    // A default-constructed value has no type to write. It comes after a valid entry, so the empty
    // output shows that nothing reaches the stream until the whole tree has been converted.
    root->Set("bad", std::make_shared<JsonValue>());
    std::ostringstream out;
    EXPECT_THROW(JsonBinarySerializer().Serialize(out, root.get()), engine::FormatException);
    EXPECT_EQ(out.str(), "");
}

// A stream of spaces that never ends.
class EndlessInput : public std::streambuf {
  public:
    EndlessInput() { std::fill(std::begin(block_), std::end(block_), ' '); }

  protected:
    // Called when the block is used up. It offers the same block again and does not report the end
    // of input, so a reader has to stop on its own.
    int_type underflow() override {
        setg(block_, block_, block_ + sizeof block_);
        return traits_type::to_int_type(' ');
    }

  private:
    char block_[4096];
};

TEST(JsonBinarySerializerTest, EndlessInputIsRefusedAtTheSizeBound) {
    // JSON allows any amount of whitespace, so the text reader finds no syntax error that would
    // end the reading early. One stream can serve both serializers because it does not run out.
    EndlessInput endless;
    std::istream stream(&endless);
    JsonBinarySerializer binary;
    JsonSerializer text;
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (NodeSerializer* serializer :
         {static_cast<NodeSerializer*>(&binary), static_cast<NodeSerializer*>(&text)}) {
        EXPECT_THROW(serializer->Deserialize(stream), engine::FormatException);
    }
}

TEST(JsonBinarySerializerTest, AFailingStreamRaisesIOException) {
    std::ostringstream out;
    // With badbit set the stream drops what is written and does not throw by default, so the
    // serializer must check the state and raise the error itself.
    out.setstate(std::ios::badbit);
    JsonObject root;
    EXPECT_THROW(JsonBinarySerializer().Serialize(out, &root), engine::IOException);
}

}  // namespace
}  // namespace orvo
