/*
 * Checks the static accessors of JsonObject that take a root pointer and a key path split at '.'
 * or '/'. The setters build or replace objects along the path, while the getters leave the tree
 * alone and fall back to the caller's default. ResolvePath is tested beside them, as it shows
 * which parent object and last key a path leads to. Each test fills its own local root, so the
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonValue.h"

namespace orvo {
namespace {

TEST(JsonKeyPathTest, SetCreatesTheObjectsOnTheWayAndSeparatorsMix) {
    JsonObject root;
    JsonObject::SetInt(&root, "a.b.c", 5);
    const JsonObjectPtr a = root.GetObject("a");
    ASSERT_NE(a, nullptr);
    const JsonObjectPtr b = a->GetObject("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetInt("c", 0), 5);
    EXPECT_EQ(JsonObject::GetInt(&root, "a/b/c", 0), 5);
    EXPECT_EQ(JsonObject::GetInt(&root, "a/b.c", 0), 5);

    // A second write walks the existing objects.
    JsonObject::SetInt(&root, "a/b.d", 6);
    // `b` was fetched before this second write, so a count of 2 (c and d) shows that the write
    // reached the same object instead of putting a new one in its place.
    EXPECT_EQ(b->Count(), 2);
    EXPECT_EQ(root.Count(), 1);
}

TEST(JsonKeyPathTest, GetThroughAMissingOrNonObjectStepGivesTheDefaultAndCreatesNothing) {
    struct Case {
        const char* name;
        std::function<void(JsonObject&)> fill;
    };
    const Case cases[] = {
        {"a missing", [](JsonObject&) {}},
        {"a a value", [](JsonObject& r) { r.Set("a", 3); }},
        {"a an array", [](JsonObject& r) { r.Set("a", std::make_shared<JsonArray>()); }},
        {"a null", [](JsonObject& r) { r.Set("a", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonObject root;
        c.fill(root);
        // Taken after the fill, because the first case leaves the root empty and the others leave
        // one key in it.
        const int countBefore = root.Count();
        EXPECT_EQ(JsonObject::GetInt(&root, "a.b", 7), 7);
        // With false as the last argument the lookup reports the miss through `found` and adds no
        // step.
        EXPECT_FALSE(JsonObject::ResolvePath(&root, "a.b", false).found);
        EXPECT_EQ(root.Count(), countBefore);
        // GetObject gives null for a missing key as well as for a value, an array or a null, so
        // one check fits the four cases.
        EXPECT_EQ(root.GetObject("a"), nullptr);
    }
}

TEST(JsonKeyPathTest, SetReplacesAValueOrArrayOnTheWayWithAnObject) {
    JsonObject root;
    root.Set("first", 1);
    root.Set("a", 3);
    // The neighbours make the position visible: a replaced "a" stays at index 1, while one removed
    // and added again would land at index 2.
    root.Set("last", 2);
    JsonObject::SetBool(&root, "a.b", true);
    const JsonObjectPtr a = root.GetObject("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetBool("b", false));
    // The replaced key keeps its place.
    EXPECT_EQ(root.Items()[1].first, "a");

    root.Set("list", std::make_shared<JsonArray>());
    JsonObject::SetString(&root, "list/x", "v");
    EXPECT_EQ(JsonObject::GetString(&root, "list.x", {}), "v");
}

TEST(JsonKeyPathTest, EmptySegmentsAreKeys) {
    struct Case {
        const char* path;
        const char* parentKey;  // the key under the root that leads to the parent, or null
        const char* lastKey;
    };
    // A path with n separators has n + 1 segments. So "" is one empty key directly in the root,
    // ".a" puts "a" in an object stored under "", and "/" puts an empty key in an object stored
    // under "".
    const Case cases[] = {
        {"", nullptr, ""}, {"a", nullptr, "a"}, {".a", "", "a"}, {"a.", "a", ""}, {"/", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        JsonObject root;
        JsonObject::SetInt(&root, c.path, 9);
        EXPECT_EQ(JsonObject::GetInt(&root, c.path, 0), 9);
        const JsonObject::ResolvedPath resolved = JsonObject::ResolvePath(&root, c.path, false);
        ASSERT_TRUE(resolved.found);
        EXPECT_EQ(resolved.lastKey, c.lastKey);
        // The raw pointer outlives the temporary shared pointer because the root still owns the
        // object.
        const JsonObject* parent = c.parentKey ? root.GetObject(c.parentKey).get() : &root;
        EXPECT_EQ(resolved.parent, parent);
        EXPECT_EQ(root.Count(), 1);
    }
    // 'a..b' has the three segments a, '' and b.
    JsonObject root;
    JsonObject::SetInt(&root, "a..b", 1);
    EXPECT_EQ(root.GetObject("a")->GetObject("")->GetInt("b", 0), 1);
}

TEST(JsonKeyPathTest, EveryTypeReadsBackWhatItWrote) {
    JsonObject root;
    JsonObject::SetBool(&root, "p.b", true);
    JsonObject::SetInt(&root, "p.i", -5);
    JsonObject::SetLong(&root, "p.l", std::numeric_limits<std::int64_t>::min());
    // Above 2147483647, so a detour through a signed 32-bit integer would change the value.
    JsonObject::SetUInt(&root, "p.u", 4000000000u);
    JsonObject::SetULong(&root, "p.ul", std::numeric_limits<std::uint64_t>::max());
    JsonObject::SetFloat(&root, "p.f", 0.1f);
    JsonObject::SetDouble(&root, "p.d", 0.1);
    JsonObject::SetString(&root, "p.s", "text");
    JsonObject::SetString(&root, "p.ns", std::nullopt);

    EXPECT_TRUE(JsonObject::GetBool(&root, "p.b", false));
    EXPECT_EQ(JsonObject::GetInt(&root, "p.i", 0), -5);
    EXPECT_EQ(JsonObject::GetLong(&root, "p.l", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(JsonObject::GetUInt(&root, "p.u", 0), 4000000000u);
    EXPECT_EQ(JsonObject::GetULong(&root, "p.ul", 0), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(JsonObject::GetFloat(&root, "p.f", 0), 0.1f);
    EXPECT_EQ(JsonObject::GetDouble(&root, "p.d", 0), 0.1);
    EXPECT_EQ(JsonObject::GetString(&root, "p.s", {}), "text");
    // A stored null string reads back as null whatever the default.
    EXPECT_EQ(JsonObject::GetString(&root, "p.ns", "default"), std::nullopt);
    EXPECT_EQ(JsonObject::GetString(&root, "p.missing", "default"), "default");
}

TEST(JsonKeyPathTest, ReadsOfAnotherTypeConvertOrGiveTheDefault) {
    JsonObject root;
    JsonObject::SetLong(&root, "small", 5);
    JsonObject::SetLong(&root, "big", std::int64_t{1} << 40);
    JsonObject::SetString(&root, "text", "42");
    JsonObject::SetString(&root, "bad", "4x2");
    JsonObject::SetDouble(&root, "half", 2.5);
    JsonObject::SetDouble(&root, "half2", 3.5);
    JsonObject::SetFloat(&root, "tenth", 0.1f);
    EXPECT_EQ(JsonObject::GetInt(&root, "small", 0), 5);
    // 2^40 does not fit in 32 bits, so the read gives the default 9 and not a truncated number.
    EXPECT_EQ(JsonObject::GetInt(&root, "big", 9), 9);
    EXPECT_EQ(JsonObject::GetInt(&root, "text", 0), 42);
    EXPECT_EQ(JsonObject::GetInt(&root, "bad", -1), -1);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(JsonObject::GetInt(&root, "half", 0), 2);
    EXPECT_EQ(JsonObject::GetInt(&root, "half2", 0), 4);
    EXPECT_EQ(JsonObject::GetString(&root, "tenth", {}), "0.1");
    // The stored float is widened as it is, giving about 0.10000000149 and not the double 0.1,
    // although its text form is "0.1".
    EXPECT_EQ(JsonObject::GetDouble(&root, "tenth", 0), static_cast<double>(0.1f));
}

TEST(JsonKeyPathTest, ANullRootRaisesNullReference) {
    EXPECT_THROW(JsonObject::GetInt(nullptr, "a", 0), engine::NullReferenceException);
    EXPECT_THROW(JsonObject::SetInt(nullptr, "a", 0), engine::NullReferenceException);
    // An empty path still names a key inside the root, so it needs a root too, even when creation
    // is allowed.
    EXPECT_THROW(JsonObject::ResolvePath(nullptr, "", true), engine::NullReferenceException);
}

}  // namespace
}  // namespace orvo
