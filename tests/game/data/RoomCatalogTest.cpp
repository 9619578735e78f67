/*
 * Checks how the catalogue finds room pieces by kind and variant, lists them and draws one.
 * AddPiece registers a text resource under the path that the catalogue's own formats give, so that
 * probing finds it. The catalogue is static and probes once, so pieces have to be added before it
 * is built, and the fixture forgets it before and after each test.
 */
#include "game/data/RoomCatalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Formatter.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

class RoomCatalogTest : public engine::EngineTest {
  protected:
    RoomCatalogTest() { RoomCatalog::Forget(); }
    ~RoomCatalogTest() override {
        RoomCatalog::Forget();
        for (const std::string& path : registered_)
            engine::Resources::Unregister(path);
    }
    void AddPiece(int kind, int variant) {
        const std::string name = engine::Format(RoomCatalog::kPieceNameFormat, kind, variant);
        const std::string path = engine::Format(RoomCatalog::kPiecePathFormat, name);
        engine::Resources::RegisterText(path, "<level/>");
        registered_.push_back(path);
    }
    std::vector<std::string> registered_;
};

TEST_F(RoomCatalogTest, AKindListsTheVariantsThatExistInOrderAndDrawsOnlyAmongThem) {
    // Registered as 7, 0, 3 but expected as 0, 3, 7: the order comes from the variant number, not
    // from registration.
    for (int variant : {7, 0, 3})
        AddPiece(5, variant);
    AddPiece(9, 15);
    EXPECT_EQ(RoomCatalog::Pieces(5),
              (std::vector<std::string>{"room-5-0", "room-5-3", "room-5-7"}));
    EXPECT_TRUE(RoomCatalog::Pieces(4).empty());

    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(RoomCatalog::PickPiece(5));
    EXPECT_EQ(drawn, (std::set<std::string>{"room-5-0", "room-5-3", "room-5-7"}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(RoomCatalog::PickPiece(9), "room-9-15");
}

TEST_F(RoomCatalogTest, TheCatalogueIsBuiltOnceAndBadKindsRaise) {
    AddPiece(0, 1);
    RoomCatalog::Build();
    AddPiece(0, 2);
    EXPECT_EQ(RoomCatalog::Pieces(0).size(), 1u) << "probed once";
    // A kind out of range raises even when listed, whereas a kind in range without pieces lists as
    // empty and raises when one is drawn.
    EXPECT_THROW(RoomCatalog::Pieces(16), engine::IndexOutOfRangeException);
    EXPECT_THROW(RoomCatalog::Pieces(-1), engine::IndexOutOfRangeException);
    EXPECT_THROW(RoomCatalog::PickPiece(3), engine::InvalidOperationException);
}

}  // namespace
}  // namespace game
