/*
 * Turns a fixed list of resource paths into typed handles from which prefabs are instantiated. A
 * getter passes its index to Load, which looks the path up in kPaths, asks the engine's resources
 * for the prefab and wraps the answer in a PrefabRef. The caller may switch the handle's type with
 * As and then calls Instantiate, which yields the wanted component of the new root or null. A
 * missing prefab travels along this chain as an empty handle and ends as a null result. Getters
 * and paths are tied together by position alone.
 */
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/resource/Resources.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// A prefab found by resource path, null when none is registered there. Instantiating gives the
// component of type T on the new root (the root itself for GameObject), so a caller asks for
// what it needs: GetPlayerPrefab().As<Player>().Instantiate(parent).
template <class T = engine::GameObject>
class PrefabRef {
  public:
    // A default handle holds no prefab: it tests false and Instantiate returns null.
    PrefabRef() = default;
    // Explicit, so a bare prefab pointer does not turn into a handle of some T by accident; the
    // handle shares ownership of the prefab.
    explicit PrefabRef(std::shared_ptr<engine::Prefab> prefab) : prefab_(std::move(prefab)) {}

    // Tells whether a prefab was found, not whether its root has a T; that shows only in
    // Instantiate's result.
    explicit operator bool() const { return prefab_ != nullptr; }
    // The reference points into this handle, so copy the pointer if it must outlive a temporary
    // such as GetItemPrefab().
    const std::shared_ptr<engine::Prefab>& Prefab() const { return prefab_; }
    // Return the same prefab, instantiated as a U.
    template <class U>
    PrefabRef<U> As() const {
        // Nothing is checked or loaded here: both handles share one prefab, and a U the root lacks
        // is noticed only when Instantiate looks for it.
        return PrefabRef<U>(prefab_);
    }
    // Build an instance under parent (null: in the active scene's root); return its root's T, or
    // null when the prefab is missing or its root has no T (that instance is destroyed again).
    T* Instantiate(engine::Transform* parent = nullptr) const {
        // Must come first, because both calls below dereference prefab_.
        if (!prefab_) return nullptr;
        // A null parent selects the overload without a parent argument instead of being passed on.
        engine::GameObject* root = parent == nullptr
                                       ? engine::Object::Instantiate(*prefab_)
                                       : engine::Object::Instantiate(*prefab_, parent);
        // Decided at compile time: for GameObject the root is itself the result, and the
        // GetComponent branch is not instantiated.
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return root;
        } else {
            T* component = root->GetComponent<T>();
            // The caller gets only null in this case and would have no pointer with which to
            // remove the instance, so it is destroyed here.
            if (component == nullptr) engine::Object::Destroy(root);
            return component;
        }
    }

  private:
    // Null means no prefab. Copies of the handle share the prefab; the instances are not tracked
    // here.
    std::shared_ptr<engine::Prefab> prefab_;
};

// The prefabs the game instantiates at run time, each at a fixed resource path. Nothing is cached
// here: the engine's resources keep what they loaded. The objects' own issues register them.
class PrefabRegistry {
  public:
    // All members are static, so there is never an object to construct.
    PrefabRegistry() = delete;

    // Every getter's path, in getter order.
    static constexpr std::array<std::string_view, 82> kPaths = {
        "prefabs/levels/level",
        "prefabs/levels/menu-level",
        "prefabs/levels/boss",
        "prefabs/levels/level-container",
        "prefabs/structure/tile-collider",
        "prefabs/structure/tile-a",
        "prefabs/structure/tile-b",
        "prefabs/structure/tile-c",
        "prefabs/structure/tile-d",
        "prefabs/structure/tile-e",
        "prefabs/structure/decor-a",
        "prefabs/structure/decor-b",
        "prefabs/structure/block-piece",
        "prefabs/structure/counter-block-a",
        "prefabs/structure/counter-block-b",
        "prefabs/structure/moving-block-a",
        "prefabs/structure/moving-block-b",
        "prefabs/backgrounds/backdrop",
        "prefabs/backgrounds/background-map-a",
        "prefabs/backgrounds/background-map-b",
        "prefabs/backgrounds/background-map-c",
        "prefabs/backgrounds/background-map-d",
        "prefabs/backgrounds/background-map-e",
        "prefabs/backgrounds/background-map-f",
        "prefabs/backgrounds/background-panel",
        "prefabs/backgrounds/background-tile",
        "prefabs/backgrounds/decoration",
        "prefabs/player/player",
        "prefabs/player/player-ghost",
        "prefabs/player/character-effect",
        "prefabs/player/selection-cursor",
        "prefabs/hazards/launcher-a",
        "prefabs/hazards/launcher-b",
        "prefabs/hazards/launcher-c",
        "prefabs/hazards/launcher-d",
        "prefabs/hazards/launcher-shot-a",
        "prefabs/hazards/launcher-shot-b",
        "prefabs/hazards/typed-hazard",
        "prefabs/hazards/pulse-hazard",
        "prefabs/hazards/trigger-activator",
        "prefabs/hazards/target-follower",
        "prefabs/effects/scaled-spawn-a",
        "prefabs/effects/scaled-spawn-b",
        "prefabs/effects/scaled-spawn-c",
        "prefabs/effects/scaled-spawn-d",
        "prefabs/effects/scaled-spawn-e",
        "prefabs/effects/scaled-spawn-f",
        "prefabs/effects/fading-sprite",
        "prefabs/effects/spawn-effect",
        "prefabs/effects/particle-effect",
        "prefabs/effects/coloured-burst",
        "prefabs/pickups/item",
        "prefabs/pickups/carried-item",
        "prefabs/pickups/bonus-item",
        "prefabs/pickups/floating-item",
        "prefabs/pickups/chest",
        "prefabs/pickups/coin-shop",
        "prefabs/pickups/collectible",
        "prefabs/gameplay/gameplay-a",
        "prefabs/gameplay/gameplay-b",
        "prefabs/gameplay/gameplay-c",
        "prefabs/gameplay/gameplay-d",
        "prefabs/gameplay/gameplay-e",
        "prefabs/gameplay/gameplay-f",
        "prefabs/gameplay/gameplay-g",
        "prefabs/gameplay/gameplay-h",
        "prefabs/ui/tutorial-hint",
        "prefabs/ui/floating-hint",
        "prefabs/ui/hint-bubble",
        "prefabs/ui/achievement-entry",
        "prefabs/ui/achievement-toast",
        "prefabs/ui/player-slot",
        "prefabs/ui/player-slots-dialog",
        "prefabs/ui/list-entry",
        "prefabs/ui/grid-item",
        "prefabs/ui/caption",
        "prefabs/ui/selectable-overlay",
        "prefabs/ui/screen-marker",
        "prefabs/ui/level-timer-bar",
        "prefabs/ui/stage-title-popup",
        "prefabs/ui/pip-counter",
        "prefabs/ui/camera-rig",
    };

    // Levels.
    static PrefabRef<> GetLevelPrefab() { return Load(0); }
    // The literal is the path's position in kPaths counted from 0, so 1 gives
    // "prefabs/levels/menu-level". Inserting or removing a path shifts every later one, and each
    // getter after that point needs its number changed.
    static PrefabRef<> GetMenuLevelPrefab() { return Load(1); }
    static PrefabRef<> GetBossPrefab() { return Load(2); }
    static PrefabRef<> GetLevelContainerPrefab() { return Load(3); }

    // Level structure.
    static PrefabRef<> GetTileColliderPrefab() { return Load(4); }
    // Lettered variants take consecutive indices: A to E are 5 to 9, so C is 5 + 2 = 7,
    // "prefabs/structure/tile-c".
    static PrefabRef<> GetTilePrefabA() { return Load(5); }
    static PrefabRef<> GetTilePrefabB() { return Load(6); }
    static PrefabRef<> GetTilePrefabC() { return Load(7); }
    static PrefabRef<> GetTilePrefabD() { return Load(8); }
    static PrefabRef<> GetTilePrefabE() { return Load(9); }
    static PrefabRef<> GetDecorPrefabA() { return Load(10); }
    static PrefabRef<> GetDecorPrefabB() { return Load(11); }
    static PrefabRef<> GetBlockPiecePrefab() { return Load(12); }
    // Each lettered family restarts at A: the counter blocks take 13 and 14, the moving blocks 15
    // and 16.
    static PrefabRef<> GetCounterBlockPrefabA() { return Load(13); }
    static PrefabRef<> GetCounterBlockPrefabB() { return Load(14); }
    static PrefabRef<> GetMovingBlockPrefabA() { return Load(15); }
    static PrefabRef<> GetMovingBlockPrefabB() { return Load(16); }

    // Backgrounds.
    static PrefabRef<> GetBackdropPrefab() { return Load(17); }
    static PrefabRef<> GetBackgroundMapPrefabA() { return Load(18); }
    static PrefabRef<> GetBackgroundMapPrefabB() { return Load(19); }
    static PrefabRef<> GetBackgroundMapPrefabC() { return Load(20); }
    static PrefabRef<> GetBackgroundMapPrefabD() { return Load(21); }
    static PrefabRef<> GetBackgroundMapPrefabE() { return Load(22); }
    static PrefabRef<> GetBackgroundMapPrefabF() { return Load(23); }
    static PrefabRef<> GetBackgroundPanelPrefab() { return Load(24); }
    static PrefabRef<> GetBackgroundTilePrefab() { return Load(25); }
    static PrefabRef<> GetDecorationPrefab() { return Load(26); }

    // Player.
    static PrefabRef<> GetPlayerPrefab() { return Load(27); }
    static PrefabRef<> GetPlayerGhostPrefab() { return Load(28); }
    static PrefabRef<> GetCharacterEffectPrefab() { return Load(29); }
    static PrefabRef<> GetSelectionCursorPrefab() { return Load(30); }

    // Hazards and launchers.
    static PrefabRef<> GetLauncherPrefabA() { return Load(31); }
    static PrefabRef<> GetLauncherPrefabB() { return Load(32); }
    static PrefabRef<> GetLauncherPrefabC() { return Load(33); }
    static PrefabRef<> GetLauncherPrefabD() { return Load(34); }
    // There are four launcher letters (31 to 34) but two shot letters (35 and 36), so a launcher's
    // letter does not in general name a shot.
    static PrefabRef<> GetLauncherShotPrefabA() { return Load(35); }
    static PrefabRef<> GetLauncherShotPrefabB() { return Load(36); }
    static PrefabRef<> GetTypedHazardPrefab() { return Load(37); }
    static PrefabRef<> GetPulseHazardPrefab() { return Load(38); }
    static PrefabRef<> GetTriggerActivatorPrefab() { return Load(39); }
    static PrefabRef<> GetTargetFollowerPrefab() { return Load(40); }

    // Effects.
    static PrefabRef<> GetScaledSpawnPrefabA() { return Load(41); }
    // A to F take 41 to 46; a seventh variant inserted at 47 would push fading-sprite and
    // everything after it up by one.
    static PrefabRef<> GetScaledSpawnPrefabB() { return Load(42); }
    static PrefabRef<> GetScaledSpawnPrefabC() { return Load(43); }
    static PrefabRef<> GetScaledSpawnPrefabD() { return Load(44); }
    static PrefabRef<> GetScaledSpawnPrefabE() { return Load(45); }
    static PrefabRef<> GetScaledSpawnPrefabF() { return Load(46); }
    static PrefabRef<> GetFadingSpritePrefab() { return Load(47); }
    static PrefabRef<> GetSpawnEffectPrefab() { return Load(48); }
    static PrefabRef<> GetParticleEffectPrefab() { return Load(49); }
    static PrefabRef<> GetColouredBurstPrefab() { return Load(50); }

    // Pickups and rewards.
    static PrefabRef<> GetItemPrefab() { return Load(51); }
    static PrefabRef<> GetCarriedItemPrefab() { return Load(52); }
    static PrefabRef<> GetBonusItemPrefab() { return Load(53); }
    static PrefabRef<> GetFloatingItemPrefab() { return Load(54); }
    static PrefabRef<> GetChestPrefab() { return Load(55); }
    static PrefabRef<> GetCoinShopPrefab() { return Load(56); }
    static PrefabRef<> GetCollectiblePrefab() { return Load(57); }

    // Other level objects.
    static PrefabRef<> GetGameplayPrefabA() { return Load(58); }
    // A to H take 58 to 65, for example F = 58 + 5 = 63, "prefabs/gameplay/gameplay-f".
    static PrefabRef<> GetGameplayPrefabB() { return Load(59); }
    static PrefabRef<> GetGameplayPrefabC() { return Load(60); }
    static PrefabRef<> GetGameplayPrefabD() { return Load(61); }
    static PrefabRef<> GetGameplayPrefabE() { return Load(62); }
    static PrefabRef<> GetGameplayPrefabF() { return Load(63); }
    static PrefabRef<> GetGameplayPrefabG() { return Load(64); }
    static PrefabRef<> GetGameplayPrefabH() { return Load(65); }

    // Hints, HUD and dialogs.
    static PrefabRef<> GetTutorialHintPrefab() { return Load(66); }
    static PrefabRef<> GetFloatingHintPrefab() { return Load(67); }
    static PrefabRef<> GetHintBubblePrefab() { return Load(68); }
    static PrefabRef<> GetAchievementEntryPrefab() { return Load(69); }
    static PrefabRef<> GetAchievementToastPrefab() { return Load(70); }
    // The single slot (71) and the dialog (72) are separate prefabs with similar paths; swapped
    // indices would still compile and load the wrong one.
    static PrefabRef<> GetPlayerSlotPrefab() { return Load(71); }
    static PrefabRef<> GetPlayerSlotsDialogPrefab() { return Load(72); }
    static PrefabRef<> GetListEntryPrefab() { return Load(73); }
    static PrefabRef<> GetGridItemPrefab() { return Load(74); }
    static PrefabRef<> GetCaptionPrefab() { return Load(75); }
    static PrefabRef<> GetSelectableOverlayPrefab() { return Load(76); }
    static PrefabRef<> GetScreenMarkerPrefab() { return Load(77); }
    static PrefabRef<> GetLevelTimerBarPrefab() { return Load(78); }
    static PrefabRef<> GetStageTitlePopupPrefab() { return Load(79); }
    static PrefabRef<> GetPipCounterPrefab() { return Load(80); }
    // The last path, at 81 = 82 - 1. Appending one more means raising the array size to 83 and
    // giving the new getter 82; with the size left at 82 the extra path does not compile.
    static PrefabRef<> GetCameraRigPrefab() { return Load(81); }

  private:
    // The index must be below kPaths.size(), since operator[] does not check it. The handle is
    // typed GameObject here; callers narrow it with As. Each call asks the engine's resources
    // again.
    static PrefabRef<> Load(std::size_t index) {
        return PrefabRef<>(engine::Resources::Load<engine::Prefab>(kPaths[index]));
    }
};

}  // namespace game
