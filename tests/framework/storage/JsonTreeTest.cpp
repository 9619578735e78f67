/*
 * Exercises the in-memory JSON tree through its public calls: how values, arrays and objects
 * classify themselves, keep their children, convert scalars and answer misuse. The tests share no
 * state; each builds its own nodes, and the table-driven ones name the running case with
 * SCOPED_TRACE so a failure points to its row. Two outcomes recur for a value that cannot be
 * converted: the read without a default raises an engine exception, and the read with a default
 * hands that default back. FaultOf turns the exception into a plain value, so one table can hold
 * conversions that work next to those that fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"

namespace orvo {
namespace {

// Wraps a scalar in a shared node for calls that take a JsonNodePtr. T is deduced, so the
// argument's type picks the stored type code: Value(1) holds an Int32.
template <typename T>
JsonNodePtr Value(T value) {
    return std::make_shared<JsonValue>(value);
}

// Collects the keys in iteration order, so comparing the result with a vector checks their order
// as well as their presence.
std::vector<std::string> KeysOf(const JsonObject& object) {
    std::vector<std::string> keys;
    for (const auto& [key, node] : object) {
        keys.push_back(key);
    }
    return keys;
}

// Type() is coarser than TypeCode(): an empty value and a null string both answer
// NodeType::String, and only the type code tells them apart.
TEST(JsonTreeTest, ValuesAnswerTheirTypeCodeAndNodeType) {
    struct Case {
        JsonValue value;
        ValueTypeCode code;
        NodeType type;
    };
    // The integer rows spell out their width because the argument's type selects the constructor
    // and with it the type code. 1.5f and 1.5 differ in the same way, as Single and Double.
    const Case cases[] = {
        {JsonValue(), ValueTypeCode::Empty, NodeType::String},
        {JsonValue(true), ValueTypeCode::Boolean, NodeType::Boolean},
        {JsonValue(std::int32_t{-1}), ValueTypeCode::Int32, NodeType::Number},
        {JsonValue(std::uint32_t{1}), ValueTypeCode::UInt32, NodeType::Number},
        {JsonValue(std::int64_t{-1}), ValueTypeCode::Int64, NodeType::Number},
        {JsonValue(std::uint64_t{1}), ValueTypeCode::UInt64, NodeType::Number},
        {JsonValue(1.5f), ValueTypeCode::Single, NodeType::Number},
        {JsonValue(1.5), ValueTypeCode::Double, NodeType::Number},
        {JsonValue("text"), ValueTypeCode::String, NodeType::String},
        {JsonValue(NullableString()), ValueTypeCode::String, NodeType::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ValueTypeCodeName(c.code));
        EXPECT_EQ(c.value.TypeCode(), c.code);
        EXPECT_EQ(c.value.Type(), c.type);
    }
    EXPECT_EQ(JsonObject().Type(), NodeType::Object);
    EXPECT_EQ(JsonArray().Type(), NodeType::Array);
}

TEST(JsonTreeTest, ObjectKeepsInsertionOrderAndReplacesInPlace) {
    // 3 keys stay below the hashed index, 40 go above it.
    for (int size : {3, 40}) {
        SCOPED_TRACE(size);
        JsonObject object;
        std::vector<std::string> expected;
        // Keys go in from the highest number down. For size 3 the order must be k2, k1, k0, which
        // a container that sorts its keys would not give.
        for (int i = size - 1; i >= 0; --i) {
            object.Add(std::string("k").append(std::to_string(i)), Value(i));
            expected.push_back(std::string("k").append(std::to_string(i)));
        }
        // Set on a present key swaps the value and leaves the key where it is, so expected gains
        // no entry for k1. Set on an absent key appends.
        object.Set("k1", "replaced");
        object.Set("new", 7);
        expected.push_back("new");
        EXPECT_EQ(KeysOf(object), expected);
        EXPECT_EQ(object.Count(), size + 1);
        EXPECT_EQ(object.GetString("k1", {}), "replaced");
        for (int i = 0; i < size; ++i) {
            // k1 now holds the text "replaced", which has no integer value and would read as the
            // default -1.
            if (i != 1) {
                EXPECT_EQ(object.GetInt("k" + std::to_string(i), -1), i);
            }
        }
        EXPECT_EQ(object.GetInt("missing", -1), -1);

        // Clearing must also empty any index over the keys. A stale entry would let k0 still be
        // found, or make the Add below raise as if the key were present.
        object.Clear();
        EXPECT_EQ(object.Count(), 0);
        EXPECT_EQ(object.GetInt("k0", -1), -1);
        object.Add("k0", Value(5));
        EXPECT_EQ(object.GetInt("k0", -1), 5);
    }
}

// Keys compare by exact content: case and a trailing space tell them apart, and the empty string
// is a key like the others. Folding case or trimming would merge entries and bring the count below
// 4.
TEST(JsonTreeTest, KeysAreOrdinal) {
    JsonObject object;
    object.Set("Key", 1);
    object.Set("key", 2);
    object.Set("key ", 3);
    object.Set("", 4);
    EXPECT_EQ(object.Count(), 4);
    EXPECT_EQ(object.GetInt("Key", 0), 1);
    EXPECT_EQ(object.GetInt("key", 0), 2);
    EXPECT_EQ(object.GetInt("", 0), 4);
}

TEST(JsonTreeTest, AddingAPresentKeyRaisesAndChangesNothing) {
    for (int size : {2, 20}) {
        SCOPED_TRACE(size);
        JsonObject object;
        for (int i = 0; i < size; ++i) {
            object.Set(std::string("k").append(std::to_string(i)), i);
        }
        // Add refuses a present key where Set would replace its value. The count and the old value
        // are read after the throw to show that the refusal left the object as it was.
        EXPECT_THROW(object.Add("k1", Value(99)), engine::ArgumentException);
        EXPECT_EQ(object.Count(), size);
        EXPECT_EQ(object.GetInt("k1", -1), 1);
    }
}

TEST(JsonTreeTest, NullChildReadsLikeAMissingKey) {
    JsonObject object;
    // A null child takes up a place and counts, yet typed reads fall back to their default as if
    // the key were absent. In an array, At returns the null pointer and does not raise.
    object.Add("n", nullptr);
    EXPECT_EQ(object.Count(), 1);
    EXPECT_EQ(object.GetInt("n", 3), 3);
    EXPECT_EQ(object.GetString("n", "d"), "d");
    EXPECT_EQ(object.GetObject("n"), nullptr);
    JsonArray array;
    array.Add(nullptr);
    EXPECT_EQ(array.Count(), 1);
    EXPECT_EQ(array.At(0), nullptr);
}

// The three node types accept the same structural calls at compile time, so using the wrong kind
// shows only at run time, as InvalidCastException.
TEST(JsonTreeTest, ChangingTheWrongKindOfNodeRaisesInvalidCast) {
    auto value = std::make_shared<JsonValue>(3);
    auto array = std::make_shared<JsonArray>();
    auto object = std::make_shared<JsonObject>();
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Each call sits in a lambda so that it runs inside EXPECT_THROW below and not while the table
    // is being built.
    const Case cases[] = {
        {"Count of a value", [&] { (void)value->Count(); }},
        {"Clear of a value", [&] { value->Clear(); }},
        {"Add of an element to a value", [&] { value->Add(Value(1)); }},
        {"Add of a key to a value", [&] { value->Add("k", Value(1)); }},
        {"typed Set on a value", [&] { value->Set("k", 1); }},
        {"At of a value", [&] { (void)value->At(0); }},
        {"ToArray of a value", [&] { (void)value->ToArray(); }},
        {"ToObject of a value", [&] { (void)value->ToObject(); }},
        {"AddRange on a value", [&] { value->AddRange(array); }},
        {"Add of a key to an array", [&] { array->Add("k", Value(1)); }},
        {"Set of a key on an array", [&] { array->Set("k", true); }},
        {"ToObject of an array", [&] { (void)array->ToObject(); }},
        {"Add of an element to an object", [&] { object->Add(Value(1)); }},
        {"At of an object", [&] { (void)object->At(0); }},
        {"ToArray of an object", [&] { (void)object->ToArray(); }},
        {"ToString of an object", [&] { (void)object->ToString(); }},
        {"ToString of an array", [&] { (void)array->ToString(); }},
        {"ToInt of an object", [&] { (void)object->ToInt(); }},
        {"object AddRange of an array", [&] { object->AddRange(array); }},
        {"array AddRange of an object", [&] { array->AddRange(object); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), engine::InvalidCastException);
    }
    // A null argument is told apart from one of the wrong kind: it raises NullReferenceException
    // instead of InvalidCastException.
    EXPECT_THROW(object->AddRange(nullptr), engine::NullReferenceException);
    EXPECT_THROW(array->AddRange(nullptr), engine::NullReferenceException);
}

// Keyed reads and the As calls are lenient where changes are strict: on the wrong kind of node
// they give null or the default and do not raise.
TEST(JsonTreeTest, ReadingTheWrongKindOfNodeGivesTheDefaultOrNull) {
    JsonValue value(3);
    JsonArray array;
    JsonObject object;
    object.Set("child", std::make_shared<JsonObject>());
    object.Set("list", std::make_shared<JsonArray>());

    EXPECT_EQ(value.GetObject("k"), nullptr);
    EXPECT_EQ(value.GetArray("k"), nullptr);
    EXPECT_EQ(value.AsObject(), nullptr);
    EXPECT_EQ(value.AsArray(), nullptr);
    EXPECT_EQ(value.GetInt("k", 4), 4);
    EXPECT_EQ(array.AsObject(), nullptr);
    EXPECT_EQ(array.GetString("k", "d"), "d");
    EXPECT_EQ(object.AsArray(), nullptr);
    // AsObject gives the node itself and no copy, hence the comparison of addresses.
    EXPECT_EQ(object.AsObject(), &object);
    EXPECT_EQ(object.ToInt(8), 8);

    // A container child gives the default of every typed read.
    EXPECT_TRUE(object.GetBool("child", true));
    EXPECT_EQ(object.GetLong("list", 6), 6);
    // Left out, the default of a numeric read is zero.
    EXPECT_EQ(object.GetLong("list"), 0);
    EXPECT_EQ(object.GetFloat("child"), 0.0f);
    // The default here is a null string, which comes back as nullopt and is not the same as empty
    // text.
    EXPECT_EQ(object.GetString("child", {}), std::nullopt);
    // GetObject and GetArray only answer for their own kind.
    EXPECT_NE(object.GetObject("child"), nullptr);
    EXPECT_EQ(object.GetArray("child"), nullptr);
    EXPECT_NE(object.GetArray("list"), nullptr);
    EXPECT_EQ(object.GetObject("list"), nullptr);
}

TEST(JsonTreeTest, AtOutsideTheElementsRaisesArgumentOutOfRange) {
    JsonArray array;
    array.Add(Value(1));
    array.Add(Value(2));
    EXPECT_EQ(array.At(1)->ToInt(), 2);
    // Two elements make 0 and 1 the valid indexes. 2 is the first past the end, while -1 and the
    // largest int probe both sides further out.
    for (int index : {-1, 2, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(index);
        EXPECT_THROW((void)array.At(index), engine::ArgumentOutOfRangeException);
    }
}

TEST(JsonTreeTest, AddRangeSharesTheNodesAndOverwritesKeys) {
    auto target = std::make_shared<JsonObject>();
    target->Set("a", 1);
    target->Set("b", 2);
    auto source = std::make_shared<JsonObject>();
    auto child = std::make_shared<JsonArray>();
    // AddRange hands over pointers, not copies of subtrees. After it, child belongs to both
    // objects, and a change made through one is seen through the other.
    source->Set("c", child);
    source->Set("a", 10);
    // The key a exists in target, so it takes the value 10 in its old place; c is new and goes to
    // the end. The result is a, b, c.
    target->AddRange(source);
    EXPECT_EQ(KeysOf(*target), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(target->GetInt("a", 0), 10);
    EXPECT_EQ(target->GetArray("c"), child);

    // Adding an object to itself meets only keys it already has, so the count stays 3.
    target->AddRange(target);
    EXPECT_EQ(target->Count(), 3);

    auto array = std::make_shared<JsonArray>();
    array->Add(Value(1));
    array->Add(child);
    // Elements have no keys to collide, so an array added to itself doubles. The copying has to
    // stop at the length from before the call: 2 elements become 4, and positions 2 and 3 repeat 0
    // and 1.
    array->AddRange(array);
    ASSERT_EQ(array->Count(), 4);
    EXPECT_EQ(array->At(2)->ToInt(), 1);
    EXPECT_EQ(array->At(3), child);
}

// Which error a call raised.
enum class Fault { None, Format, Overflow, InvalidCast };

// Runs the call and reports which of the three conversion errors it raised, so that tables can
// state the error as data. An exception of another type passes through and fails the running test.
Fault FaultOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::FormatException&) {
        return Fault::Format;
    } catch (const engine::OverflowException&) {
        return Fault::Overflow;
    } catch (const engine::InvalidCastException&) {
        return Fault::InvalidCast;
    }
    return Fault::None;
}

// Text must be a whole integer: "1.0" is a format error although its value is integral, while a
// sign and surrounding white space are accepted. Real values round to the nearest integer and
// halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
TEST(JsonTreeTest, IntegerReadsConvertOrRaise) {
    struct Case {
        const char* name;
        JsonValue value;
        std::int32_t expected;  // when no fault
        Fault fault;
    };
    // The int maximum is 2147483647, so 1 << 31 overflows by one, as does the same number given as
    // text or float. Floats just below 2^31 lie 128 apart, which makes 2147483520 the largest one
    // that still fits.
    const Case cases[] = {
        {"Int64 5", JsonValue(std::int64_t{5}), 5, Fault::None},
        {"Int64 above int", JsonValue(std::int64_t{1} << 31), 0, Fault::Overflow},
        {"UInt32 above int", JsonValue(std::uint32_t{3000000000u}), 0, Fault::Overflow},
        {"UInt64 2^63", JsonValue(std::uint64_t{1} << 63), 0, Fault::Overflow},
        {"text 42", JsonValue("42"), 42, Fault::None},
        {"text with white space and sign", JsonValue(" +42\t"), 42, Fault::None},
        {"text -7", JsonValue("-7"), -7, Fault::None},
        {"text 4x2", JsonValue("4x2"), 0, Fault::Format},
        {"text 1.0", JsonValue("1.0"), 0, Fault::Format},
        {"text beyond int", JsonValue("2147483648"), 0, Fault::Overflow},
        {"double 2.5 to even", JsonValue(2.5), 2, Fault::None},
        {"double 3.5 to even", JsonValue(3.5), 4, Fault::None},
        {"double -2.5 to even", JsonValue(-2.5), -2, Fault::None},
        {"double 2.6", JsonValue(2.6), 3, Fault::None},
        {"float 2147483520", JsonValue(2147483520.0f), 2147483520, Fault::None},
        {"float 2^31", JsonValue(2147483648.0f), 0, Fault::Overflow},
        {"double NaN", JsonValue(std::nan("")), 0, Fault::Overflow},
        {"bool true", JsonValue(true), 1, Fault::None},
        {"Empty", JsonValue(), 0, Fault::InvalidCast},
        {"null string", JsonValue(NullableString()), 0, Fault::InvalidCast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t read = 0;
        // FaultOf returns only the fault, so the number comes out through the captured variable.
        // It means something only when nothing was raised.
        EXPECT_EQ(FaultOf([&] { read = c.value.ToInt(); }), c.fault);
        if (c.fault == Fault::None) {
            EXPECT_EQ(read, c.expected);
            // No row expects -99, so it cannot pass for a conversion: a convertible value must
            // ignore the default, and a faulting one must return it.
            EXPECT_EQ(c.value.ToInt(-99), c.expected);
        } else {
            EXPECT_EQ(c.value.ToInt(-99), -99);
        }
    }
}

TEST(JsonTreeTest, UnsignedAndLongReadsCheckTheirRange) {
    EXPECT_EQ(JsonValue(-1).ToUInt(7), 7u);
    // Rounding comes before the range check: -0.4 becomes 0 and fits, while -0.6 becomes -1 and
    // gives the default.
    EXPECT_EQ(JsonValue(-0.4).ToUInt(7), 0u);
    EXPECT_EQ(JsonValue(-0.6).ToULong(7), 7u);
    EXPECT_EQ(JsonValue(std::int64_t{-1}).ToULong(7), 7u);
    // 2^63 is one more than the largest signed 64-bit value, so the signed read falls back and the
    // unsigned read below succeeds.
    EXPECT_EQ(JsonValue(std::uint64_t{1} << 63).ToLong(7), 7);
    EXPECT_EQ(JsonValue(std::uint64_t{1} << 63).ToULong(), std::uint64_t{1} << 63);
    EXPECT_EQ(JsonValue("18446744073709551615").ToULong(), 18446744073709551615u);
    // As doubles these two are exactly 2^63 and 2^64. The largest 64-bit integers have no double
    // of their own and round up to them, so a check that accepts values equal to the converted
    // maximum would let both through.
    EXPECT_EQ(JsonValue(9.2233720368547758e18).ToLong(7), 7);
    EXPECT_EQ(JsonValue(1.8446744073709552e19).ToULong(7), 7u);
    // -2^63 is the signed minimum itself and has to convert, so the lower bound is inclusive.
    EXPECT_EQ(JsonValue(-9.2233720368547758e18).ToLong(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(JsonValue(std::uint32_t{4000000000u}).ToLong(), 4000000000);
}

TEST(JsonTreeTest, BoolAndRealReadsConvert) {
    EXPECT_TRUE(JsonValue(2).ToBool());
    EXPECT_FALSE(JsonValue(0.0f).ToBool());
    // NaN is unequal to zero and therefore reads as true.
    EXPECT_TRUE(JsonValue(std::nan("")).ToBool());
    EXPECT_TRUE(JsonValue(" TRUE ").ToBool());
    EXPECT_FALSE(JsonValue("false").ToBool());
    // Text other than true or false is a format error even if it reads like a yes, and a default
    // then takes over.
    EXPECT_EQ(FaultOf([] { (void)JsonValue("yes").ToBool(); }), Fault::Format);
    EXPECT_TRUE(JsonValue("yes").ToBool(true));

    EXPECT_EQ(JsonValue(true).ToFloat(), 1.0f);
    // 16777217 is 2^24 + 1, which a float cannot hold. It lies halfway between two floats and goes
    // to the even one, 16777216.
    EXPECT_EQ(JsonValue(16777217).ToFloat(), 16777216.0f);
    // Widening keeps the exact value of 0.1f, which differs from the double 0.1.
    EXPECT_EQ(JsonValue(0.1f).ToDouble(), static_cast<double>(0.1f));
    // A double beyond the float range becomes infinity with its sign; unlike the integer reads,
    // this raises no overflow.
    EXPECT_EQ(JsonValue(1e39).ToFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(JsonValue(-1e39).ToFloat(), -std::numeric_limits<float>::infinity());
    // This double lies slightly above the largest float but rounds to it. A plain comparison with
    // the maximum would wrongly turn it into infinity.
    EXPECT_EQ(JsonValue(3.4028235e38).ToFloat(), std::numeric_limits<float>::max());
    // Real numbers in text may carry group separators as well as surrounding white space.
    EXPECT_EQ(JsonValue(" 1,234.5 ").ToDouble(), 1234.5);
    EXPECT_EQ(JsonValue("-1.5e3").ToFloat(), -1500.0f);
    EXPECT_EQ(FaultOf([] { (void)JsonValue("1.5x").ToDouble(); }), Fault::Format);
    EXPECT_EQ(JsonValue("1.5x").ToDouble(2.0), 2.0);
}

// Floats are written with up to 7 significant digits and doubles with up to 15, without trailing
// zeros, so a third gives 0.3333333 or 0.333333333333333. Exponents carry a sign and at least two
// digits. Such text need not read back as the same number.
TEST(JsonTreeTest, TextReadsUseTheGeneralFormat) {
    struct Case {
        JsonValue value;
        const char* expected;
    };
    const Case cases[] = {
        {JsonValue(42), "42"},
        {JsonValue(std::int64_t{-9000000000}), "-9000000000"},
        {JsonValue(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {JsonValue(0.1f), "0.1"},
        {JsonValue(1.0f / 3.0f), "0.3333333"},
        {JsonValue(0.1), "0.1"},
        {JsonValue(1.0 / 3.0), "0.333333333333333"},
        {JsonValue(1e20), "1E+20"},
        {JsonValue(1e-6f), "1E-06"},
        {JsonValue(std::nan("")), "NaN"},
        {JsonValue(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {JsonValue(true), "True"},
        {JsonValue("as is"), "as is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(), c.expected);
    }
}

TEST(JsonTreeTest, EmptyAndNullStringValues) {
    // A default-constructed value holds nothing, not even a null string, so reading it as text
    // raises.
    JsonValue empty;
    EXPECT_EQ(FaultOf([&] { (void)empty.ToString(); }), Fault::InvalidCast);
    EXPECT_EQ(empty.ToString("d"), "d");
    EXPECT_EQ(empty.ToDouble(1.5), 1.5);

    // A stored null string is the string value itself, not a missing one.
    JsonValue null(NullableString{});
    EXPECT_TRUE(null.IsNullString());
    EXPECT_EQ(null.ToString(), std::nullopt);
    EXPECT_EQ(null.ToString("d"), std::nullopt);
    EXPECT_EQ(null.ToInt(3), 3);
    // A null pointer is stored as a null string, whereas "" stays text of length zero.
    EXPECT_EQ(JsonValue(static_cast<const char*>(nullptr)).ToString(), std::nullopt);
    EXPECT_EQ(JsonValue("").ToString(), "");
}

TEST(JsonTreeTest, TypedSettersStoreTheirTypeCode) {
    JsonObject object;
    object.Set("b", true);
    object.Set("i", std::int32_t{1});
    object.Set("l", std::int64_t{1});
    object.Set("u", std::uint32_t{1});
    object.Set("ul", std::uint64_t{1});
    object.Set("f", 1.0f);
    object.Set("d", 1.0);
    // A literal needs an overload that takes it directly: a pointer converts to bool more readily
    // than to std::string, so without one this would store true.
    object.Set("s", "literal");
    object.Set("ss", std::string("std"));
    object.Set("ns", NullableString());
    // The rows follow the order of the Set calls, because the loop below pairs them with the
    // entries by position.
    const std::pair<const char*, ValueTypeCode> expected[] = {
        {"b", ValueTypeCode::Boolean}, {"i", ValueTypeCode::Int32},   {"l", ValueTypeCode::Int64},
        {"u", ValueTypeCode::UInt32},  {"ul", ValueTypeCode::UInt64}, {"f", ValueTypeCode::Single},
        {"d", ValueTypeCode::Double},  {"s", ValueTypeCode::String},  {"ss", ValueTypeCode::String},
        {"ns", ValueTypeCode::String},
    };
    ASSERT_EQ(object.Count(), 10);
    int index = 0;
    for (const auto& [key, node] : object) {
        SCOPED_TRACE(key);
        EXPECT_EQ(key, expected[index].first);
        // The cast below does not check the node's kind, so a null must stop the test here.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(static_cast<const JsonValue&>(*node).TypeCode(), expected[index].second);
        ++index;
    }
    EXPECT_EQ(object.GetString("ns", "d"), std::nullopt);
}

}  // namespace
}  // namespace orvo
