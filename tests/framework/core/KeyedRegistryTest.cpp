/*
 * Checks the registry that keeps records both in insertion order and by id, together with the
 * service state that decides whether it may change. Records are shared pointers, and those passed
 * to Remove, IndexOf or Contains are matched by identity, while ids have calls of their own.
 * Changes are allowed only until GameCenterService is marked initialized. The last two tests cover
 * that service's state check and the status rules of ServiceOperation on their own.
 */
#include "framework/core/KeyedRegistry.h"

#include <gtest/gtest.h>

#include "engine/util/Exceptions.h"
#include "framework/core/ServiceOperation.h"
#include "framework/services/GameCenterService.h"

namespace orvo {
namespace {

struct Achievement {
    explicit Achievement(std::string id) : id(std::move(id)) {}
    const std::string& Id() const { return id; }
    std::string id;
};
using Ptr = std::shared_ptr<Achievement>;

// The initialized flag is static and blocks changes to every registry, so it is cleared before and
// after each test. Left set, it would make AddNew throw in the next one.
class KeyedRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { GameCenterService::SetInitialized(false); }
    void TearDown() override { GameCenterService::SetInitialized(false); }

    // Returns the same pointer that was stored, which the tests need because look-ups by record
    // compare identity and not the id.
    Ptr AddNew(const std::string& id) {
        auto record = std::make_shared<Achievement>(id);
        registry.Add(record);
        return record;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& r : registry)
            ids.push_back(r->Id());
        return ids;
    }

    KeyedRegistry<Achievement> registry;
};

TEST_F(KeyedRegistryTest, KeepsInsertionOrderAndFindsById) {
    const auto b = AddNew("b");
    const auto a = AddNew("a");
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(registry.At(1), a);
    EXPECT_EQ(registry.Get("b"), b);
    EXPECT_EQ(registry.Find("a"), a);
    EXPECT_EQ(registry.Find("c"), nullptr);
    EXPECT_EQ(registry.IndexOf(a), 1);
    EXPECT_EQ(registry.IndexOfId("b"), 0);
    EXPECT_EQ(registry.IndexOf(std::make_shared<Achievement>("a")), -1);  // same id, not the record
    EXPECT_FALSE(registry.Contains(nullptr));
    EXPECT_TRUE(registry.ContainsId("a"));
    EXPECT_EQ(registry.ToArray(), (std::vector<Ptr>{b, a}));
    EXPECT_THROW(registry.Get("c"), engine::KeyNotFoundException);
    EXPECT_THROW(registry.At(2), engine::IndexOutOfRangeException);
    EXPECT_THROW(registry.At(-1), engine::IndexOutOfRangeException);
}

TEST_F(KeyedRegistryTest, ADuplicateIdIsRefusedAndTheFirstRecordStays) {
    const auto first = AddNew("x");
    // Caught by hand instead of with EXPECT_THROW so that the message can be read: it has to name
    // the refused id in quotes.
    try {
        AddNew("x");
        FAIL() << "duplicate accepted";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("'x'"), std::string::npos);
    }
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_EQ(registry.Get("x"), first);
    EXPECT_THROW(registry.Add(nullptr), engine::NullReferenceException);
    EXPECT_THROW(registry.Remove(nullptr), engine::NullReferenceException);
}

TEST_F(KeyedRegistryTest, FindAllFollowsTheOrderOfTheIdsAndSkipsUnknownOnes) {
    const auto a = AddNew("a");
    const auto b = AddNew("b");
    const auto c = AddNew("c");
    // The result follows this list and not the insertion order a, b, c. The unknown "zz" leaves no
    // gap or null entry behind.
    const std::vector<std::string> ids{"c", "zz", "a", "b"};
    EXPECT_EQ(registry.FindAll(ids), (std::vector<Ptr>{c, a, b}));
    EXPECT_TRUE(registry.FindAll({}).empty());
}

TEST_F(KeyedRegistryTest, FindIgnoringGroupComparesTheLastSegments) {
    const auto plain = AddNew("first_win");
    const auto grouped = AddNew("grp.io.blocktime.high_score");
    struct Case {
        const char* id;
        Ptr expected;
    };
    // Both the id asked for and the stored id are cut down to what follows their last dot.
    // "other.high_score" therefore finds "grp.io.blocktime.high_score", although the groups
    // differ. The segment has to match whole, so "grp.first" does not find "first_win", and
    // "first_win." ends in an empty segment that matches nothing.
    const Case cases[] = {
        {"grp.first_win", plain},      {"first_win", plain},    {"high_score", grouped},
        {"other.high_score", grouped}, {"first_win.", nullptr}, {"", nullptr},
        {"unknown", nullptr},          {"grp.first", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(registry.FindIgnoringGroup(c.id), c.expected);
    }
}

TEST_F(KeyedRegistryTest, RemovalsKeepListAndMapTogether) {
    const auto a = AddNew("a");
    const auto b = AddNew("b");
    const auto c = AddNew("c");
    EXPECT_FALSE(registry.RemoveById("unknown"));
    // This record has the id "a" but is another object, so nothing is removed.
    EXPECT_FALSE(registry.Remove(std::make_shared<Achievement>("a")));
    EXPECT_EQ(registry.Count(), 3);

    EXPECT_TRUE(registry.Remove(b));
    EXPECT_FALSE(registry.ContainsId("b"));
    EXPECT_TRUE(registry.RemoveById("a"));
    EXPECT_EQ(registry.Find("a"), nullptr);
    // Only "c" is left by now, at index 0, so 1 is already out of range.
    EXPECT_THROW(registry.RemoveAt(1), engine::IndexOutOfRangeException);
    registry.RemoveAt(0);
    EXPECT_EQ(registry.Count(), 0);
    // Removing by index has to drop the id from the map too, or Find would still return a record
    // the list no longer holds.
    EXPECT_EQ(registry.Find("c"), nullptr);

    AddNew("b");  // the id is free again
    registry.Clear();
    EXPECT_EQ(registry.Count(), 0);
    EXPECT_FALSE(registry.ContainsId("b"));
}

TEST_F(KeyedRegistryTest, EveryChangeAfterTheServiceStartedRaisesTheStateError) {
    const auto a = AddNew("a");
    GameCenterService::SetInitialized(true);
    // Each of these would be valid or raise a different error before the service started; now all
    // must raise the state error.
    const std::function<void()> changes[] = {
        [&] { AddNew("b"); },
        [&] { registry.Remove(a); },
        [&] { registry.RemoveById("a"); },
        [&] { registry.RemoveAt(0); },
        [&] { registry.Clear(); },
        [&] { registry.Add(nullptr); },  // the state check comes before the null check
    };
    for (const auto& change : changes) {
        EXPECT_THROW(change(), engine::InvalidOperationException);
    }
    // A refused change must leave no trace: "b" was not added and "a" is still there.
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_EQ(registry.Find("a"), a);
}

TEST(GameCenterServiceTest, CheckStateComparesTheFlagAndRaisesOnlyInMode1) {
    struct Case {
        bool initialized;
        bool expected;
        int mode;
        bool result;
        bool raises;
    };
    // When the flag equals the expected value the check returns true. On a mismatch, mode 0
    // returns false and mode 1 raises, whichever way round the two differ.
    const Case cases[] = {
        {false, false, 1, true, false}, {true, true, 1, true, false},
        {true, false, 0, false, false}, {false, true, 0, false, false},
        {true, false, 1, false, true},  {false, true, 1, false, true},
    };
    for (const auto& c : cases) {
        GameCenterService::SetInitialized(c.initialized);
        if (c.raises) {
            EXPECT_THROW(GameCenterService::CheckState(c.expected, c.mode),
                         engine::InvalidOperationException);
        } else {
            EXPECT_EQ(GameCenterService::CheckState(c.expected, c.mode), c.result);
        }
    }
    // This test has no fixture to clear the static flag, and the last case left it as false only
    // by the order of the table.
    GameCenterService::SetInitialized(false);
}

TEST(ServiceOperationTest, StatusFollowsThePayload) {
    ServiceOperation<Achievement> op;
    // A new operation has no payload and so nothing to submit, which counts as succeeded from the
    // start.
    EXPECT_TRUE(op.IsSucceeded());
    EXPECT_FALSE(op.IsPending());
    EXPECT_TRUE(op.IsEmpty());
    EXPECT_FALSE(op.Payload().has_value());

    // Setting a payload also resets the status: one with entries makes the operation pending, an
    // empty one or none makes it succeeded.
    op.SetPayload(std::vector<Ptr>{std::make_shared<Achievement>("a")});
    EXPECT_TRUE(op.IsPending());
    EXPECT_FALSE(op.IsEmpty());
    EXPECT_FALSE(op.IsSucceededOrEmpty());
    EXPECT_FALSE(op.IsDone());

    EXPECT_EQ(op.SetStatus(-100).Status(), -100);
    // With entries still in the payload a failure code such as -100 is not done; status 1 is.
    EXPECT_FALSE(op.IsDone());
    op.SetStatus(1);
    EXPECT_TRUE(op.IsDone());

    op.SetPayload(std::vector<Ptr>{});
    EXPECT_TRUE(op.IsSucceeded());
    EXPECT_TRUE(op.IsEmpty());
    op.SetStatus(-3);  // a failed code with nothing to submit still counts as done
    EXPECT_TRUE(op.IsSucceededOrEmpty());
    EXPECT_TRUE(op.IsDone());
    op.SetPayload(std::nullopt);
    // Clearing the payload replaces the -3 set above with 1, the succeeded status.
    EXPECT_EQ(op.Status(), 1);
}

}  // namespace
}  // namespace orvo
