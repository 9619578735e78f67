/*
 * Checks how JSON text is read into node trees and how trees are written back as text. The reader
 * tests are mostly tables run through ParseOutcome, which turns either a dumped tree or a raised
 * exception into a string, so success and failure are compared in the same way. The writer tests
 * render through Write or a JsonSerializer of their own and compare the exact text. Between and
 * after them come tests of node lifetime across trees and threads, of the nesting limit in both
 * directions, and of round trips up to the edges of the double range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonSerializer.h"
#include "framework/storage/JsonValue.h"
#include "framework/storage/NodeDump.h"

namespace orvo {
namespace {

// These two are compared with the text that KindName returns, so they have to match it letter for
// letter.
constexpr const char* kFormatError = "FormatException";
constexpr const char* kDuplicateKey = "ArgumentException";

// Parse and dump, or name the error kind.
std::string ParseOutcome(std::string_view text) {
    // The temporary returned by Parse lives until the full expression ends, so Dump works on a
    // live tree. Exceptions outside the engine's hierarchy are not caught here and fail the
    // calling test.
    try {
        return Dump(JsonNode::Parse(text).get());
    } catch (const engine::Exception& error) {
        return error.KindName();
    }
}

// Since `text` is a plain C string, an input ends at its first null byte; a null character can be
// given only as an escape such as \0.
struct ReadCase {
    const char* text;
    const char* expected;
};

void ExpectReads(std::initializer_list<ReadCase> cases) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseOutcome(c.text), c.expected);
    }
}

TEST(JsonSerializerTest, ReaderAcceptsLenientForms) {
    // The reader stops after the first complete value, so "1 2" gives 1 and the bracket after "{}"
    // is ignored. A backslash before the line break carries a // comment over to the next line,
    // and a slash that opens no comment starts a bare string.
    ExpectReads({
        {"", "null"},
        {"  \t\r\n ", "null"},
        {"/* only */ // comments\n", "null"},
        {"  42 ", "Int32 42"},
        {"[1, 2,]", "[Int32 1,Int32 2]"},
        {"[", "[]"},
        {"[]", "[]"},
        {"{", "{}"},
        {"{\"a\": 1,", "{a:Int32 1}"},
        {"{a: 1}", "{a:Int32 1}"},
        {"{1: x, b: [y]}", "{1:String 'x',b:[String 'y']}"},
        {"{\"a\": [{\"b\": null}, {}]}", "{a:[{b:null},{}]}"},
        {"/* note */ 5", "Int32 5"},
        {"// note\n5", "Int32 5"},
        {"// note \\\n still note\n5", "Int32 5"},
        {"[1 /* c */, // d\n 2]", "[Int32 1,Int32 2]"},
        {"/x", "String '/x'"},
        {"1 2", "Int32 1"},
        {"{} ]", "{}"},
    });
}

TEST(JsonSerializerTest, ReaderRaisesOnBrokenStructure) {
    // Running out of text is accepted right after an opening bracket or a comma, but not after an
    // element, a key or a colon: {"a": 1, reads while {"a": 1 raises. Duplicates are judged by the
    // key's text, so a bare a and a quoted "a" collide.
    ExpectReads({
        {"[1", kFormatError},
        {"[1 2]", kFormatError},
        {"[,1]", kFormatError},
        {"[1,,2]", kFormatError},
        {"{\"a\": 1", kFormatError},
        {"{\"a\"", kFormatError},
        {"{\"a\":", kFormatError},
        {"{a 1}", kFormatError},
        {"{\"\": 1}", kFormatError},
        {"{[]: 1}", kFormatError},
        {"{\"a\": 1 \"b\": 2}", kFormatError},
        {"]", kFormatError},
        {":", kFormatError},
        {"}", kFormatError},
        {",", kFormatError},
        {"{\"a\": 1, \"a\": 2}", kDuplicateKey},
        {"{a: 1, \"a\": 2}", kDuplicateKey},
    });
}

TEST(JsonSerializerTest, ReaderKeepsTheOrderOfManyKeysAndFindsTheirDuplicates) {
    // Small objects check keys by a scan, large ones by the object's index: both ways.
    for (int count : {3, 16, 17, 40}) {
        SCOPED_TRACE(count);
        std::string text = "{";
        std::string expected = "{";
        // Counting down makes the insertion order differ from the sorted order, so a reader that
        // sorted its keys would fail.
        for (int i = count; i > 0; --i) {
            text.append("\"k")
                .append(std::to_string(i))
                .append("\": ")
                .append(std::to_string(i))
                .append(",");
            expected.append("k")
                .append(std::to_string(i))
                .append(":Int32 ")
                .append(std::to_string(i))
                .append(",");
        }
        // For a count of 3 this turns the final comma into the brace of {k3:Int32 3,k2:Int32
        // 2,k1:Int32 1}. `text` keeps its trailing comma, which the reader accepts and which lets
        // a further key be appended below.
        expected.back() = '}';
        EXPECT_EQ(ParseOutcome(text + "}"), expected);
        // k1 is the key read last and k<count> the one read first, so the duplicate is looked for
        // at both ends of the object.
        EXPECT_EQ(ParseOutcome(text + "\"k1\": 0}"), kDuplicateKey);
        EXPECT_EQ(ParseOutcome(text + "\"k" + std::to_string(count) + "\": 0}"), kDuplicateKey);
    }
}

// A whole number takes the first type that holds it, in the order Int32, UInt32, Int64, UInt64:
// 2147483648 becomes UInt32, while -2147483649 has to go to Int64. One past the 64-bit ranges
// raises and does not turn into a real.
TEST(JsonSerializerTest, ReaderTypesNumbersByMagnitude) {
    // Reals become Single unless they overflow it. 3.40282356e38 still rounds to the largest
    // float, but 3.4028236e38 is past the halfway point and becomes Double. Values too small for a
    // float turn into Single 0 without an error, whereas 1e400 exceeds even a double and raises.
    // Text that only resembles a number, such as 1e or 0x10, stays a string, and the comma in
    // 1,000 ends the value.
    ExpectReads({
        {"0", "Int32 0"},
        {"-0", "Int32 0"},
        {"+5", "Int32 5"},
        {"007", "Int32 7"},
        {"2147483647", "Int32 2147483647"},
        {"-2147483648", "Int32 -2147483648"},
        {"2147483648", "UInt32 2147483648"},
        {"3000000000", "UInt32 3000000000"},
        {"4294967296", "Int64 4294967296"},
        {"-2147483649", "Int64 -2147483649"},
        {"-3000000000", "Int64 -3000000000"},
        {"-9223372036854775808", "Int64 -9223372036854775808"},
        {"9223372036854775808", "UInt64 9223372036854775808"},
        {"18446744073709551615", "UInt64 18446744073709551615"},
        {"18446744073709551616", kFormatError},
        {"-9223372036854775809", kFormatError},
        {"1.5", "Single 1.5"},
        {"1.0", "Single 1"},
        {".5", "Single 0.5"},
        {"5.", "Single 5"},
        {"-2.5e-3", "Single -0.0025"},
        {"0.1", "Single 0.1"},
        {"3.40282356e38", "Single 3.402823E+38"},
        {"3.4028236e38", "Double 3.4028236E+38"},
        {"1e39", "Double 1E+39"},
        {"-1e39", "Double -1E+39"},
        {"-3.4028236e38", "Double -3.4028236E+38"},
        {"1e400", kFormatError},
        {"-1e400", kFormatError},
        {"1e-50", "Single 0"},
        {"1e-400", "Single 0"},
        {"NaN", "Single NaN"},
        {"Infinity", "Single Infinity"},
        {"-Infinity", "Single -Infinity"},
        {"1e", "String '1e'"},
        {"1.2.3", "String '1.2.3'"},
        {"0x10", "String '0x10'"},
        {"nan", "String 'nan'"},
        {"inf", "String 'inf'"},
        {"1,000", "Int32 1"},
    });
}

TEST(JsonSerializerTest, ReaderReadsWordsAndNull) {
    // Bare words match true, false and null in any case, after escapes are resolved and trailing
    // space is dropped. A quoted string becomes null only when it is exactly "null" in lower case.
    ExpectReads({
        {"TRUE", "Boolean True"},
        {"False", "Boolean False"},
        {"Null", "null"},
        {"\"null\"", "null"},
        {"\"Null\"", "String 'Null'"},
        {"[null, NULL]", "[null,null]"},
        {"abc", "String 'abc'"},
        {"nulls", "String 'nulls'"},
        {"tru\\e", "Boolean True"},
        {"true\\ ", "Boolean True"},
        {"\xC3\xA9t\xC3\xA9", "String '\\xC3\\xA9t\\xC3\\xA9'"},
    });
}

TEST(JsonSerializerTest, ReaderProcessesEscapes) {
    ExpectReads({
        {R"("a\u0041\0")", "String 'aA\\x00'"},
        {R"("\q")", "String 'q'"},
        {R"("\/\"\\")", "String '/\"\\'"},
        {R"("\b\f\n\r\t")", "String '\\x08\\x0C\\x0A\\x0D\\x09'"},
        {R"("\u00e9")", "String '\\xC3\\xA9'"},
        {R"("\u 41 ")", "String 'A'"},
        {R"("a\uZZZZb")", "String 'a'"},
        {R"("a\u00)", "String 'a'"},
        {"\"abc", "String 'abc'"},
        {"\"ab\\", "String 'ab'"},
        {R"(a\,b)", "String 'a,b'"},
        {R"({a\:b: 1})", "{a:b:Int32 1}"},
    });
}

TEST(JsonSerializerTest, ReaderPairsSurrogatesAndRepairsUtf8) {
    // The pair D83D DE00 combines to U+1F600, the bytes F0 9F 98 80. A surrogate without its
    // partner becomes U+FFFD, the bytes EF BF BD; in high, high, low the first is replaced and the
    // other two still pair up. Malformed raw bytes are replaced likewise, in keys too.
    ExpectReads({
        {R"("\ud83d\ude00")", "String '\\xF0\\x9F\\x98\\x80'"},
        {R"("\uD83D\uDE00!")", "String '\\xF0\\x9F\\x98\\x80!'"},
        {R"("\ud83d")", "String '\\xEF\\xBF\\xBD'"},
        {R"("\ud83dx")", "String '\\xEF\\xBF\\xBDx'"},
        {R"("\ude00")", "String '\\xEF\\xBF\\xBD'"},
        {R"("\ud83d\ud83d\ude00")", "String '\\xEF\\xBF\\xBD\\xF0\\x9F\\x98\\x80'"},
        {"\"\xF0\x9F\x98\x80\"", "String '\\xF0\\x9F\\x98\\x80'"},
        {"\"a\xFF\"", "String 'a\\xEF\\xBF\\xBD'"},
        {"{\"\xC3\": 1}", "{\xEF\xBF\xBD:Int32 1}"},
    });
}

// Return the error message of the parse, or "" when it succeeded.
std::string ParseError(const std::string& text) {
    // Other exception types pass through and fail the test. A successful parse gives an empty
    // text, in which the searches for "nesting" below find nothing.
    try {
        JsonNode::Parse(text);
    } catch (const engine::FormatException& error) {
        return error.what();
    }
    return "";
}

TEST(JsonSerializerTest, ReaderRaisesOnNestingBeyondTheLimitInsteadOfOverflowingTheStack) {
    // nested(3) is "[[[]]]", so the depth counts the containers, including the innermost empty
    // one.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    const int limit = NodeSerializer::kMaxDepth;
    EXPECT_EQ(ParseError(nested(limit)), "");
    EXPECT_NE(ParseError(nested(limit + 1)).find("nesting"), std::string::npos);
    EXPECT_NE(ParseError(nested(100000)).find("nesting"), std::string::npos);
    // Unclosed input can raise a FormatException for its missing end as well, so the message is
    // checked to show that the limit was what stopped it.
    EXPECT_NE(ParseError(std::string(100000, '[')).find("nesting"), std::string::npos);
    std::string objects;
    for (int i = 0; i < 100000; ++i) {
        objects += "{\"a\":";
    }
    EXPECT_NE(ParseError(objects).find("nesting"), std::string::npos);
}

TEST(JsonSerializerTest, StreamAndTextReadTheSame) {
    const std::string text = "{\"rc\": 0, \"request_id\": 7, \"data\": [1.5, \"x\"]}";
    std::istringstream stream(text);
    JsonSerializer serializer;
    const JsonNodePtr fromStream = serializer.Deserialize(stream);
    EXPECT_EQ(Dump(fromStream.get()), Dump(JsonSerializer::Parse(text).get()));
    EXPECT_EQ(fromStream->GetInt("request_id", -1), 7);
    // An empty stream gives a null pointer, not a node.
    std::istringstream empty;
    EXPECT_EQ(serializer.Deserialize(empty), nullptr);
}

TEST(JsonSerializerTest, ReadNodesOutliveTheirRootAndCopiesOwnTheirText) {
    const std::string longText(100, 'x');
    JsonNodePtr root = JsonNode::Parse("{\"a\": {\"b\": \"" + longText + "\"}, \"c\": [1.5]}");
    const JsonObjectPtr a = root->GetObject("a");
    const JsonArrayPtr c = root->GetArray("c");
    auto merged = std::make_shared<JsonObject>();
    // From here the merged object shares in keeping the children alive, so they can still be
    // reached through it once the root is gone.
    merged->AddRange(root);
    root.reset();
    EXPECT_EQ(a->GetString("b", {}), longText);
    EXPECT_EQ(c->At(0)->ToFloat(), 1.5f);

    const JsonNodePtr b = merged->GetObject("a")->Items()[0].second;
    // The cast is unchecked and holds because "b" was read as a string, which is a JsonValue.
    const JsonValue copy(static_cast<const JsonValue&>(*b));
    merged.reset();
    EXPECT_EQ(copy.ToString(), longText);
}

TEST(JsonSerializerTest, ReadContainersGrowAndCopyAfterTheReadWithKeysOfEveryLength) {
    // Keys of 16 bytes and less are kept inline, longer ones in the read's memory.
    for (std::size_t length : {1, 16, 17, 40}) {
        SCOPED_TRACE(length);
        const std::string key(length, 'k');
        // For length 1 this reads {"k": {"k": 0}, "l": [0]}.
        JsonNodePtr root = JsonNode::Parse("{\"" + key + "\": {\"" + key + "\": 0}, \"l\": [0]}");
        JsonObjectPtr inner = root->GetObject(key);
        JsonArrayPtr list = root->GetArray("l");
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(list, nullptr);
        root.reset();
        for (int i = 1; i <= 40; ++i) {
            // The digits lengthen the key, so a base of 16 bytes gives added keys of 17 and 18 and
            // one object mixes both ways of storing them.
            inner->Set(key + std::to_string(i), i);
            list->Add(std::make_shared<JsonValue>(i));
        }
        JsonObject copy(*inner);
        // One element was read and 40 were added. The read 0 sits at index 0, so each index holds
        // its own number.
        EXPECT_EQ(list->Count(), 41);
        EXPECT_EQ(list->At(40)->ToInt(), 40);
        // The originals are released before the copy is inspected, so the copy has to stand
        // without them.
        inner.reset();
        list.reset();
        ASSERT_EQ(copy.Count(), 41);
        EXPECT_EQ(copy.Items()[0].first, key);
        EXPECT_EQ(copy.GetInt(key, -1), 0);
        EXPECT_EQ(copy.GetInt(key + "40", -1), 40);
        // The copy must also detect duplicates, here against the very first key, which came from
        // the read.
        EXPECT_THROW(copy.Add(key, nullptr), engine::ArgumentException);
    }
}

TEST(JsonSerializerTest, TreesOfSeveralReadsSharingNodesComeDownOnAnyThread) {
    const std::string longText(40, 't');
    JsonNodePtr first = JsonNode::Parse("{\"list\": [1, \"" + longText + "\"], \"o\": {\"x\": 2}}");
    JsonNodePtr second = JsonNode::Parse("[{\"" + longText + "\": [3]}, 4]");
    // Each tree takes a node of the other, and one child is held on its own.
    first->Set("borrowed", second->At(0));
    second->Add(first->GetArray("list"));
    const JsonObjectPtr held = first->GetObject("o");
    // The lambda has to be mutable to reset the pointer it captured. Joining before the next
    // checks means the two threads never touch the shared nodes at the same time.
    std::thread([tree = std::move(first)]() mutable { tree.reset(); }).join();
    // Index 2 is the array borrowed from the first tree, after the object and the 4 that were
    // read, and its element 1 is the long text.
    EXPECT_EQ(second->At(2)->At(1)->ToString(), longText);
    EXPECT_EQ(held->GetInt("x", 0), 2);
    // Held on its own, this node must outlive the second tree although the first tree that also
    // held it is already gone.
    const JsonNodePtr borrowed = second->At(0);
    second.reset();
    ASSERT_NE(borrowed->GetArray(longText), nullptr);
    EXPECT_EQ(borrowed->GetArray(longText)->At(0)->ToInt(), 3);
}

std::string Write(const JsonNode* node, bool compact) {
    std::ostringstream out;
    // Exceptions are left to the caller, since the nesting tests expect them from this helper. A
    // null node is allowed and is written as null.
    JsonSerializer().Serialize(out, node, compact);
    return out.str();
}

JsonObjectPtr ExampleTree() {
    auto root = std::make_shared<JsonObject>();
    root->Set("a", 1);
    auto list = std::make_shared<JsonArray>();
    list->Add(std::make_shared<JsonValue>(true));
    root->Set("b", list);
    return root;
}

TEST(JsonSerializerTest, WriterIndentsAndCompacts) {
    const JsonObjectPtr root = ExampleTree();
    // The default indent is four spaces per level, and no line break follows the closing brace.
    EXPECT_EQ(Write(root.get(), false),
              "{\n"
              "    \"a\": 1,\n"
              "    \"b\": [\n"
              "        true\n"
              "    ]\n"
              "}");
    EXPECT_EQ(Write(root.get(), true), R"({"a":1,"b":[true]})");

    JsonObject empty;
    // An empty container still gets the break after its opening bracket and the one before its
    // closing bracket, which leaves a blank line. When nested, as below, that blank line carries
    // no indent.
    EXPECT_EQ(Write(&empty, false), "{\n\n}");
    JsonArray emptyArray;
    EXPECT_EQ(Write(&emptyArray, false), "[\n\n]");
    JsonObject holder;
    holder.Set("e", std::make_shared<JsonArray>());
    EXPECT_EQ(Write(&holder, false), "{\n    \"e\": [\n\n    ]\n}");

    JsonSerializer tabs;
    // The call without a compact argument takes its layout from these fields. The width counts
    // indent characters per level, so `true`, two levels deep, gets two tabs.
    tabs.compact = false;
    tabs.indentWidth = 1;
    tabs.indentChar = u'\t';
    std::ostringstream out;
    tabs.Serialize(out, root.get());
    EXPECT_EQ(out.str(), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\ttrue\n\t]\n}");
}

TEST(JsonSerializerTest, WriterEscapesOnlyQuotesBackslashesAndCommonControls) {
    // The two bytes of the accented letter, the slash and the control character 0x01 are expected
    // to come out unchanged.
    const JsonValue text("\"\\\t\xC3\xA9/\x01\b\f\n\r");
    EXPECT_EQ(Write(&text, true), "\"\\\"\\\\\\t\xC3\xA9/\x01\\b\\f\\n\\r\"");
    // The explicit length keeps the null byte and the b; built from the bare literal, the string
    // would end after the a.
    const JsonValue nul(std::string("a\0b", 3));
    EXPECT_EQ(Write(&nul, true), R"("a\0b")");
}

TEST(JsonSerializerTest, WriterWritesEveryKindOfValue) {
    struct Case {
        JsonNodePtr node;
        const char* expected;
    };
    // A null string is written as an empty string, unlike a null node, which is written as null.
    // NaN comes out as a bare word, which is not standard JSON but which the reader accepts.
    const Case cases[] = {
        {nullptr, "null"},
        {std::make_shared<JsonValue>(false), "false"},
        {std::make_shared<JsonValue>(-5), "-5"},
        {std::make_shared<JsonValue>(std::numeric_limits<std::uint64_t>::max()),
         "18446744073709551615"},
        {std::make_shared<JsonValue>(0.1f), "0.1"},
        {std::make_shared<JsonValue>(1e20), "1E+20"},
        {std::make_shared<JsonValue>(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {std::make_shared<JsonValue>(NullableString()), "\"\""},
        {std::make_shared<JsonValue>("x"), "\"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Write(c.node.get(), true), c.expected);
    }
    JsonArray withNull;
    withNull.Add(nullptr);
    EXPECT_EQ(Write(&withNull, true), "[null]");
}

TEST(JsonSerializerTest, WriterRaisesOnAnEmptyValueAndWritesNothing) {
    JsonObject root;
    root.Set("ok", 1);
    // A default-constructed value has nothing that can be written. It comes after a good entry, so
    // the empty output below shows that text reaches the stream only after the whole tree has been
    // rendered.
    root.Set("bad", std::make_shared<JsonValue>());
    std::ostringstream out;
    EXPECT_THROW(JsonSerializer().Serialize(out, &root), engine::InvalidCastException);
    EXPECT_EQ(out.str(), "");
}

TEST(JsonSerializerTest, WriterRaisesOnNestingBeyondTheLimitAndOnCycles) {
    const int limit = NodeSerializer::kMaxDepth;
    auto deepest = std::make_shared<JsonArray>();
    JsonArrayPtr root = deepest;
    // Starts at 1 because the innermost array already counts as one level, so the result is
    // exactly `limit` arrays deep.
    for (int i = 1; i < limit; ++i) {
        auto parent = std::make_shared<JsonArray>();
        parent->Add(root);
        root = parent;
    }
    EXPECT_EQ(Write(root.get(), true), std::string(limit, '[') + std::string(limit, ']'));
    auto tooDeep = std::make_shared<JsonArray>();
    tooDeep->Add(root);
    EXPECT_THROW(Write(tooDeep.get(), true), engine::FormatException);

    auto cycle = std::make_shared<JsonObject>();
    // The object contains itself, so the descent has no end of its own and the depth limit is what
    // turns it into an exception.
    cycle->Set("self", cycle);
    EXPECT_THROW(Write(cycle.get(), false), engine::FormatException);
    cycle->Clear();  // break the cycle so the node is freed
}

TEST(JsonSerializerTest, WrittenTextReadsBackToTheSameTree) {
    auto root = std::make_shared<JsonObject>();
    root->Set("name", "Zo\xC3\xAB \"the\" \\ tab\t");
    root->Set("id", 7);
    // The numbers are picked so that the reader chooses the type they were stored with, because
    // Dump names the types. This one exceeds the Int64 range and reads as UInt64, and -5000000000
    // needs Int64. A stored UInt64 of 5 would come back as Int32 and differ.
    root->Set("big", std::uint64_t{10000000000000000000u});
    root->Set("neg", std::int64_t{-5000000000});
    root->Set("ratio", 0.25f);
    root->Set("flag", false);
    root->Set("none", nullptr);
    auto list = std::make_shared<JsonArray>();
    list->Add(std::make_shared<JsonObject>());
    list->Add(std::make_shared<JsonValue>(""));
    root->Set("list", list);
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact);
        EXPECT_EQ(Dump(JsonNode::Parse(Write(root.get(), compact)).get()), Dump(root.get()));
    }
}

TEST(JsonSerializerTest, DoublesAtTheEdgesOfTheRangeReadBackAsWritten) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
    // Steps through neighbouring doubles towards zero. Four steps below the maximum is about
    // 1.7976931348623149E+308, the first of them whose 15 digits round down to ...231 and stay in
    // range.
    const auto below = [](double value, int steps) {
        for (int i = 0; i < steps; ++i) {
            value = std::nextafter(value, 0.0);
        }
        return value;
    };
    // `read` is the value expected after the round trip, which may differ from `value` where 15
    // digits or the Single type lose precision.
    struct Case {
        double value;
        const char* text;
        const char* type;
        double read;
    };
    // 15 significant digits of the four largest doubles round past the range, so they take
    // the digits that read back exactly; the rest keep the 15-digit form.
    const Case cases[] = {
        {kMax, "1.7976931348623157E+308", "Double", kMax},
        {below(kMax, 1), "1.7976931348623155E+308", "Double", below(kMax, 1)},
        {below(kMax, 3), "1.7976931348623151E+308", "Double", below(kMax, 3)},
        {below(kMax, 4), "1.79769313486231E+308", "Double", 1.79769313486231e308},
        {-kMax, "-1.7976931348623157E+308", "Double", -kMax},
        {-below(kMax, 2), "-1.7976931348623153E+308", "Double", -below(kMax, 2)},
        {1.5e308, "1.5E+308", "Double", 1.5e308},
        // Reals within the float range read as Single, so doubles below it read as zeros.
        {kTiniest, "4.94065645841247E-324", "Single", 0.0},
        {-kTiniest, "-4.94065645841247E-324", "Single", -0.0},
        {1e-310, "9.99999999999997E-311", "Single", 0.0},
        {std::numeric_limits<double>::min(), "2.2250738585072E-308", "Single", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value(c.value);
        const std::string text = Write(&value, true);
        EXPECT_EQ(text, c.text);
        // Declared outside the check so that a parse that throws leaves it null; the loop then
        // moves on to the remaining cases.
        JsonNodePtr read;
        EXPECT_NO_THROW(read = JsonNode::Parse(text));
        if (!read) continue;
        EXPECT_STREQ(ValueTypeCodeName(static_cast<const JsonValue&>(*read).TypeCode()), c.type);
        EXPECT_EQ(read->ToDouble(), c.read);
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read->ToDouble()), std::signbit(c.read));
    }
}

TEST(JsonSerializerTest, FifteenDigitTextOfTheLargestDoublesReadsAsTheLargestDouble) {
    // Earlier saves wrote the largest doubles with 15 digits, just above the double range.
    constexpr double kMax = std::numeric_limits<double>::max();
    // The largest double is about 1.7976931348623157E+308, and ...232 lies far enough above it
    // that ordinary rounding would overflow. The last entry is the same number in another
    // notation, so the allowance goes by value and not by spelling.
    const std::pair<const char*, double> cases[] = {
        {"1.79769313486232E+308", kMax},
        {"-1.79769313486232E+308", -kMax},
        {"179769313486232e294", kMax},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        JsonNodePtr read;
        // Stops the test on a throw, because the next line dereferences the result.
        ASSERT_NO_THROW(read = JsonNode::Parse(text));
        EXPECT_EQ(read->ToDouble(), expected);
    }
    // The next 15-digit number up, ...233, already raises, so the allowance does not extend to it.
    for (const char* beyond : {"1.79769313486233E+308", "1e309", "-2E+308"}) {
        SCOPED_TRACE(beyond);
        EXPECT_THROW(JsonNode::Parse(beyond), engine::FormatException);
    }
}

TEST(JsonSerializerTest, AFailingStreamRaisesIOException) {
    std::ostringstream out;
    // Standard streams do not throw on failure by default, so the serializer has to check the
    // stream's state and raise the error itself.
    out.setstate(std::ios::badbit);
    EXPECT_THROW(JsonSerializer().Serialize(out, ExampleTree().get()), engine::IOException);
}

}  // namespace
}  // namespace orvo
