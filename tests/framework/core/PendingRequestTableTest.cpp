/*
 * Checks the table that matches JSON replies to the requests waiting for them. TryTake parses a
 * text, reads its request_id and, when a waiting request has that id, removes the request and
 * hands it out with the parsed tree. Parsing and matching can succeed separately, so a valid reply
 * for no known request still yields its tree.
 */
#include "framework/core/PendingRequestTable.h"

#include <gtest/gtest.h>

#include "engine/util/Debug.h"
#include "framework/storage/JsonObject.h"

namespace orvo {
namespace {

struct Request {
    explicit Request(std::int32_t id) : id(id) {}
    std::int32_t Id() const { return id; }
    std::int32_t id;
};
using Ptr = std::shared_ptr<Request>;

TEST(PendingRequestTableTest, AddRefusesATakenIdAndIgnoresNull) {
    PendingRequestTable<Request> table;
    const auto first = std::make_shared<Request>(3);
    table.Add(first);
    table.Add(nullptr);
    EXPECT_THROW(table.Add(std::make_shared<Request>(3)), engine::ArgumentException);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_FALSE(table.Remove(Ptr()));
    // A different object with the same id removes the stored one, so the next removal by that id
    // finds nothing.
    EXPECT_TRUE(table.Remove(std::make_shared<Request>(3)));  // by id, not by identity
    EXPECT_FALSE(table.Remove(3));
}

TEST(PendingRequestTableTest, TryTakeHandsOutTheTreeAndTheRequestItNames) {
    struct Case {
        const char* label;
        const char* text;
        bool taken;
        bool parsed;
    };
    // 4294967303 is 2 to the power 32 plus 7. Cut down to 32 bits it would become 7 and wrongly
    // take the waiting request, so an id beyond int must match nothing. A repeated key makes the
    // whole text invalid, even when both values agree.
    const Case cases[] = {
        {"known id", R"({"rc":0,"request_id":7,"data":{"x":1}})", true, true},
        {"unknown id", R"({"rc":0,"request_id":8})", false, true},
        {"no id", R"({"rc":0})", false, true},
        {"negative id", R"({"rc":0,"request_id":-1})", false, true},
        {"id beyond int", R"({"rc":0,"request_id":4294967303})", false, true},
        {"empty text", "", false, false},
        {"null text", nullptr, false, false},
        {"not JSON", "{\"rc\":0,\"request_id\":7,]]]", false, false},
        {"duplicate key", R"({"request_id":7,"request_id":7})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::LogCapture log;
        PendingRequestTable<Request> table;
        const auto seven = std::make_shared<Request>(7);
        table.Add(seven);
        // Both outputs start non-null, so a failed call has to clear them and cannot pass by
        // leaving them alone.
        JsonNodePtr node = std::make_shared<JsonObject>();
        Ptr request = std::make_shared<Request>(99);
        const bool taken = table.TryTake(c.text, node, request);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(request, c.taken ? seven : nullptr);
        // Only a match removes the request; after any other reply it is still waiting.
        EXPECT_EQ(table.Count(), c.taken ? 0 : 1);
        EXPECT_EQ(node != nullptr, c.parsed);
        if (node && c.taken) {
            EXPECT_EQ(JsonObject::GetInt(node->AsObject(), "data.x", 0), 1);
        }
    }
}

TEST(PendingRequestTableTest, TextThatIsNotJsonIsLoggedNotThrown) {
    engine::LogCapture log;
    PendingRequestTable<Request> table;
    JsonNodePtr node;
    Ptr request;
    // The nested checks show two things at once: the call returns false, and the parser's
    // exception does not escape. It is logged instead, as one exception entry beside the error
    // message.
    EXPECT_NO_THROW(EXPECT_FALSE(table.TryTake("[1", node, request)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not valid JSON"));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
}

}  // namespace
}  // namespace orvo
