/*
 * Checks that the prefab getters and the path table kPaths agree, one getter per path in the same
 * order, and that a loaded reference instantiates as the component type its caller asks for. A
 * test registers a prefab with a callback that fills in the root object, fetches it through a
 * getter and instantiates it. The registrations are shared state that would outlast a test, so the
 * fixture removes them on destruction. The getter test relies on starting with none of the paths
 * registered.
 */
#include "game/data/PrefabRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

// Stands in for a real root component: woke counts the Awake calls, so a test can tell a component
// that was woken once from one never woken or woken twice.
class Marker : public engine::MonoBehaviour {
  public:
    int woke = 0;
    void Awake() override { ++woke; }
};

class PrefabRegistryTest : public engine::EngineTest {
  protected:
    // Clears the whole table, not just what a test registered, so Unregister also gets paths that
    // the typing test never added. A registration left behind would make the first load of that
    // path succeed where the getter test expects null.
    ~PrefabRegistryTest() override {
        for (std::string_view path : PrefabRegistry::kPaths)
            engine::Resources::Unregister(std::string(path));
    }
};

// Each getter loads its own path; a missing prefab is null and instantiates nothing.
TEST_F(PrefabRegistryTest, EveryGetterLoadsItsOwnPathAndAMissingPrefabIsNull) {
    using Getter = PrefabRef<> (*)();
    // The order must follow kPaths, because the loop below pairs getter i with path i.
    const Getter getters[] = {
        PrefabRegistry::GetLevelPrefab,
        PrefabRegistry::GetMenuLevelPrefab,
        PrefabRegistry::GetBossPrefab,
        PrefabRegistry::GetLevelContainerPrefab,
        PrefabRegistry::GetTileColliderPrefab,
        PrefabRegistry::GetTilePrefabA,
        PrefabRegistry::GetTilePrefabB,
        PrefabRegistry::GetTilePrefabC,
        PrefabRegistry::GetTilePrefabD,
        PrefabRegistry::GetTilePrefabE,
        PrefabRegistry::GetDecorPrefabA,
        PrefabRegistry::GetDecorPrefabB,
        PrefabRegistry::GetBlockPiecePrefab,
        PrefabRegistry::GetCounterBlockPrefabA,
        PrefabRegistry::GetCounterBlockPrefabB,
        PrefabRegistry::GetMovingBlockPrefabA,
        PrefabRegistry::GetMovingBlockPrefabB,
        PrefabRegistry::GetBackdropPrefab,
        PrefabRegistry::GetBackgroundMapPrefabA,
        PrefabRegistry::GetBackgroundMapPrefabB,
        PrefabRegistry::GetBackgroundMapPrefabC,
        PrefabRegistry::GetBackgroundMapPrefabD,
        PrefabRegistry::GetBackgroundMapPrefabE,
        PrefabRegistry::GetBackgroundMapPrefabF,
        PrefabRegistry::GetBackgroundPanelPrefab,
        PrefabRegistry::GetBackgroundTilePrefab,
        PrefabRegistry::GetDecorationPrefab,
        PrefabRegistry::GetPlayerPrefab,
        PrefabRegistry::GetPlayerGhostPrefab,
        PrefabRegistry::GetCharacterEffectPrefab,
        PrefabRegistry::GetSelectionCursorPrefab,
        PrefabRegistry::GetLauncherPrefabA,
        PrefabRegistry::GetLauncherPrefabB,
        PrefabRegistry::GetLauncherPrefabC,
        PrefabRegistry::GetLauncherPrefabD,
        PrefabRegistry::GetLauncherShotPrefabA,
        PrefabRegistry::GetLauncherShotPrefabB,
        PrefabRegistry::GetTypedHazardPrefab,
        PrefabRegistry::GetPulseHazardPrefab,
        PrefabRegistry::GetTriggerActivatorPrefab,
        PrefabRegistry::GetTargetFollowerPrefab,
        PrefabRegistry::GetScaledSpawnPrefabA,
        PrefabRegistry::GetScaledSpawnPrefabB,
        PrefabRegistry::GetScaledSpawnPrefabC,
        PrefabRegistry::GetScaledSpawnPrefabD,
        PrefabRegistry::GetScaledSpawnPrefabE,
        PrefabRegistry::GetScaledSpawnPrefabF,
        PrefabRegistry::GetFadingSpritePrefab,
        PrefabRegistry::GetSpawnEffectPrefab,
        PrefabRegistry::GetParticleEffectPrefab,
        PrefabRegistry::GetColouredBurstPrefab,
        PrefabRegistry::GetItemPrefab,
        PrefabRegistry::GetCarriedItemPrefab,
        PrefabRegistry::GetBonusItemPrefab,
        PrefabRegistry::GetFloatingItemPrefab,
        PrefabRegistry::GetChestPrefab,
        PrefabRegistry::GetCoinShopPrefab,
        PrefabRegistry::GetCollectiblePrefab,
        PrefabRegistry::GetGameplayPrefabA,
        PrefabRegistry::GetGameplayPrefabB,
        PrefabRegistry::GetGameplayPrefabC,
        PrefabRegistry::GetGameplayPrefabD,
        PrefabRegistry::GetGameplayPrefabE,
        PrefabRegistry::GetGameplayPrefabF,
        PrefabRegistry::GetGameplayPrefabG,
        PrefabRegistry::GetGameplayPrefabH,
        PrefabRegistry::GetTutorialHintPrefab,
        PrefabRegistry::GetFloatingHintPrefab,
        PrefabRegistry::GetHintBubblePrefab,
        PrefabRegistry::GetAchievementEntryPrefab,
        PrefabRegistry::GetAchievementToastPrefab,
        PrefabRegistry::GetPlayerSlotPrefab,
        PrefabRegistry::GetPlayerSlotsDialogPrefab,
        PrefabRegistry::GetListEntryPrefab,
        PrefabRegistry::GetGridItemPrefab,
        PrefabRegistry::GetCaptionPrefab,
        PrefabRegistry::GetSelectableOverlayPrefab,
        PrefabRegistry::GetScreenMarkerPrefab,
        PrefabRegistry::GetLevelTimerBarPrefab,
        PrefabRegistry::GetStageTitlePopupPrefab,
        PrefabRegistry::GetPipCounterPrefab,
        PrefabRegistry::GetCameraRigPrefab,
    };
    // Stops the build when a path is added without its getter here, and keeps the index into
    // kPaths within bounds.
    static_assert(std::size(getters) == PrefabRegistry::kPaths.size());
    // The set drops duplicates, so a smaller size means that two getters share a path.
    const std::set<std::string_view> distinct(PrefabRegistry::kPaths.begin(),
                                              PrefabRegistry::kPaths.end());
    EXPECT_EQ(distinct.size(), PrefabRegistry::kPaths.size());
    // Each path is registered only when its turn comes, which pins a getter to its own path. A
    // getter that loaded an earlier path would already find a prefab in the first call, and one
    // that loaded a later path would still get null in the second.
    for (std::size_t i = 0; i < std::size(getters); ++i) {
        const std::string path(PrefabRegistry::kPaths[i]);
        SCOPED_TRACE(path);
        const PrefabRef<> missing = getters[i]();
        EXPECT_FALSE(missing);
        EXPECT_EQ(missing.Instantiate(), nullptr);
        engine::Resources::RegisterPrefab(path, [](engine::GameObject&) {});
        // The same getter is asked again after its miss, so a getter must not remember the null
        // result.
        const PrefabRef<> found = getters[i]();
        // An assertion rather than an expectation, since the next line goes through the prefab
        // pointer.
        ASSERT_TRUE(found);
        // A prefab is named after the last segment of its path: "a/b/Tile" gives "Tile". For a
        // path without a slash, npos + 1 wraps to 0 and the whole path is the name.
        EXPECT_EQ(found.Prefab()->name(), path.substr(path.rfind('/') + 1));
    }
}

TEST_F(PrefabRegistryTest, AnInstanceIsTypedAsItsConsumerAsks) {
    engine::Resources::RegisterPrefab(
        std::string(PrefabRegistry::kPaths[0]),
        [](engine::GameObject& root) { root.AddComponent<Marker>(); });
    engine::GameObject* parent = engine::GameObject::Create("Level");
    Marker* marker =
        PrefabRegistry::GetLevelPrefab().As<Marker>().Instantiate(&parent->transform());
    ASSERT_NE(marker, nullptr);
    // No frame has been stepped yet, so Awake must have run within Instantiate, and once only.
    EXPECT_EQ(marker->woke, 1);
    EXPECT_EQ(marker->transform().parent(), &parent->transform());

    // A root without the asked component gives null and leaves no instance behind.
    engine::Resources::RegisterPrefab(std::string(PrefabRegistry::kPaths[1]),
                                      [](engine::GameObject&) {});
    EXPECT_EQ(PrefabRegistry::GetMenuLevelPrefab().As<Marker>().Instantiate(), nullptr);
    // The frame gives any deferred destruction time to run. The search must then still find the
    // first Marker, so discarding the failed instance has not taken it along.
    StepFrames(1);
    EXPECT_EQ(engine::Object::FindObjectOfType<Marker>(), marker);
    // The same prefab instantiates through the untyped reference, so the null above came from the
    // missing Marker and not from a failed load.
    EXPECT_NE(PrefabRegistry::GetMenuLevelPrefab().Instantiate(), nullptr);
}

}  // namespace
}  // namespace game
