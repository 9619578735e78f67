/*
 * Tests that node trees saved through FileStorage never cost the player the last good copy. The
 * tests save small trees whose coin number tells which save was read back, and several then make a
 * save or the main copy fail and check what a load returns. A second save under the same name
 * turns the first into the backup, so the order of the saves decides what a fallback finds. The
 * last test puts broken binary bytes in the main copy and expects the load to recover from the
 * backup.
 */
#include <gtest/gtest.h>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonSerializer.h"
#include "framework/storage/NodeSerializer.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

// The dotted paths build one nested object: the root holds the single key profile, with coins and
// name inside it, which is why a loaded tree has a count of 1.
JsonObjectPtr Tree(std::int32_t coins) {
    auto tree = std::make_shared<JsonObject>();
    JsonObject::SetInt(tree.get(), "profile.coins", coins);
    JsonObject::SetString(tree.get(), "profile.name", std::string("p"));
    return tree;
}

// A null node, a root that is not an object and a missing path all give -1, so the saved trees use
// other numbers.
std::int32_t Coins(const JsonNodePtr& node) {
    auto* object = node ? node->AsObject() : nullptr;
    return object != nullptr ? JsonObject::GetInt(object, "profile.coins", -1) : -1;
}

// Writes some bytes, then fails, as a serializer hitting a bad value halfway would.
class ThrowingSerializer final : public NodeSerializer {
  public:
    void Serialize(std::ostream& stream, const JsonNode*) override {
        // Output has already begun when the exception comes, so the save has to discard a partly
        // written file.
        stream << std::string(10000, '\0');
        throw engine::FormatException("halfway");
    }
    JsonNodePtr Deserialize(std::istream&) override { return nullptr; }
};

class FileStorageNodeTest : public testing::StorageFixture {};

TEST_F(FileStorageNodeTest, ASerializerThatThrowsHalfwayLeavesThePreviousTree) {
    FileStorage::SaveNode("save.dat", Tree(1).get());
    FileStorage::SaveNode("save.dat", Tree(2).get());
    ThrowingSerializer throwing;
    EXPECT_THROW(FileStorage::SaveNode("save.dat", Tree(3).get(), &throwing),
                 engine::FormatException);
    EXPECT_EQ(Coins(FileStorage::LoadNode("save.dat")), 2);
    // With main gone the load falls back. Finding 1 there shows that the failed save of 3 did not
    // push 2 into the backup.
    FileStorage::Delete("save.dat", FileVariant::Main);
    EXPECT_EQ(Coins(FileStorage::LoadNode("save.dat")), 1);
}

TEST_F(FileStorageNodeTest, ATreeTheReaderWouldRefuseIsNotSavedAndThePreviousStays) {
    // One string as long as the read limit: with its key and framing the file would be larger.
    auto big = Tree(9);
    JsonObject::SetString(big.get(), "blob", std::string(NodeSerializer::kMaxBytes, 'x'));
    JsonSerializer text;
    // A null serializer selects the binary default, so both formats are held to the same limit.
    NodeSerializer* const serializers[] = {nullptr, &text};
    for (NodeSerializer* serializer : serializers) {
        SCOPED_TRACE(serializer == nullptr ? "binary" : "text");
        // Both passes share one name. Without this the second pass's first save would turn the old
        // file into a backup and fail the last check.
        FileStorage::Delete("save.dat");
        FileStorage::SaveNode("save.dat", Tree(1).get(), serializer);
        EXPECT_THROW(FileStorage::SaveNode("save.dat", big.get(), serializer), engine::IOException);
        EXPECT_EQ(Coins(FileStorage::LoadNode("save.dat", serializer)), 1);
        // Tree 1 had no predecessor, so a backup here would mean the refused save had already
        // moved main aside.
        EXPECT_FALSE(FileStorage::Exists("save.dat", FileVariant::Backup));
    }
}

TEST_F(FileStorageNodeTest, SavingANullNodeDeletesBothCopies) {
    FileStorage::SaveNode("save.dat", Tree(1).get());
    FileStorage::SaveNode("save.dat", Tree(2).get());
    FileStorage::SaveNode("save.dat", nullptr);
    EXPECT_FALSE(FileStorage::Exists("save.dat"));
    EXPECT_EQ(FileStorage::LoadNode("save.dat"), nullptr);
}

TEST_F(FileStorageNodeTest, LoadNodeIntoMergesIntoTheContainer) {
    FileStorage::SaveNode("save.dat", Tree(5).get());
    auto container = std::make_shared<JsonObject>();
    JsonObject::SetInt(container.get(), "kept", 1);
    // The saved tree has this path too, so 9 must become 5, while the key the file lacks must
    // survive.
    JsonObject::SetInt(container.get(), "profile.coins", 9);
    EXPECT_TRUE(FileStorage::LoadNodeInto("save.dat", container));
    EXPECT_EQ(JsonObject::GetInt(container.get(), "kept", 0), 1);
    EXPECT_EQ(Coins(container), 5);
    // A null container is accepted, and the load still counts as a success.
    EXPECT_TRUE(FileStorage::LoadNodeInto("save.dat", nullptr));
}

TEST_F(FileStorageNodeTest, ANonObjectRootFailsTheAttemptInsteadOfMerging) {
    auto array = std::make_shared<JsonArray>();
    array->Add(Tree(1));
    // This name is saved once, so no backup exists and the failed cast makes the whole load return
    // false.
    FileStorage::SaveNode("save.dat", array.get());
    engine::LogCapture log;
    auto container = std::make_shared<JsonObject>();
    bool castError = false;
    EXPECT_FALSE(
        FileStorage::LoadNodeInto("save.dat", container, nullptr, [&](const std::exception& e) {
            castError = dynamic_cast<const engine::InvalidCastException*>(&e) != nullptr;
        }));
    EXPECT_TRUE(castError);
    EXPECT_EQ(container->Count(), 0);
}

// Takes ints because a value above 0x7F, such as 0xFE, would be a narrowing error in a list of
// signed chars.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes)
        text += static_cast<char>(b);
    return text;
}

TEST_F(FileStorageNodeTest, HostileMainBytesFailCleanlyAndTheBackupIsUsed) {
    // Five bytes open an array (type 1) with a little-endian count of 1, so 100,000 repeats nest
    // that deep before the empty array ends the chain.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += Bytes({0x01, 0x01, 0x00, 0x00, 0x00});
    deep += Bytes({0x01, 0x00, 0x00, 0x00, 0x00});
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Lengths carry seven bits per byte, low bits first: 80 80 80 80 08 is 8 shifted left by 28,
    // or 2^31. An object count of -1 marks a null node, so -2 is the first negative count refused
    // for objects.
    const Case cases[] = {
        {"truncated", Bytes({0x00, 0x05, 0x00, 0x00})},
        {"empty file", ""},
        {"node type 5", Bytes({0x05, 0x00, 0x00, 0x00, 0x00})},
        {"type code 4", Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 'a', 0x03, 0x04, 0x00})},
        {"duplicate key", Bytes({0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 'a', 0x02, 0x03, 0x01, 0x01,
                                 'a', 0x02, 0x03, 0x00})},
        {"100,000-deep nesting", deep},
        {"string length 2^31", Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x80, 0x08,
                                      'a', 0x02, 0x03, 0x01})},
        {"negative array count", Bytes({0x01, 0xFE, 0xFF, 0xFF, 0xFF})},
        {"object count below -1", Bytes({0x00, 0xFE, 0xFF, 0xFF, 0xFF})},
        {"huge count, few bytes", Bytes({0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x03, 0x01})},
        {"trailing bytes", Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
    };
    FileStorage::SaveNode("save.dat", Tree(42).get());
    // The good tree is now only the backup.
    ASSERT_TRUE(FileStorage::MoveVariant("save.dat", FileVariant::Main, "save.dat",
                                         FileVariant::Backup, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile("save.dat", FileVariant::Main, c.bytes);
        engine::LogCapture log;
        auto container = std::make_shared<JsonObject>();
        int mainErrors = 0;
        const bool ok = FileStorage::LoadNodeInto(
            "save.dat", container, nullptr,
            [&](const std::exception&) {
                // The main handler runs before the backup is read, so clearing here drops what the
                // failed attempt may have merged and keeps the backup's data.
                container->Clear();
                ++mainErrors;
            },
            [&](const std::exception&) { ADD_FAILURE() << "backup failed"; });
        EXPECT_TRUE(ok);
        EXPECT_EQ(mainErrors, 1);
        EXPECT_EQ(Coins(container), 42);
        EXPECT_EQ(container->Count(), 1);
        // The failed main copy is logged once, and the good backup adds no exception.
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    }
}

}  // namespace
}  // namespace orvo
