#pragma once

#include "engine/core/ObjectRegistry.h"

namespace timecontrol {

// The operations through which a timeline drives the adapters of its object's components
// (and its recorder timeline).
class ComponentTimelineInterface {
  public:
    virtual ~ComponentTimelineInterface() = default;

    // Once, right after the timeline created the adapter.
    virtual void Initialize() = 0;
    // When the timeline starts and each time it is enabled again, right after AdjustProperties.
    virtual void OnStartOrReEnable() = 0;
    // Every frame, after the timeline advanced its time, before due occurrences run.
    virtual void Update() = 0;
    // Every physics step.
    virtual void FixedUpdate() = 0;
    // When the timeline is disabled.
    virtual void OnDisable() = 0;
    // On start, re-enable and in each frame whose time scale differs from the previous one.
    virtual void AdjustProperties() = 0;

    // Return whether the engine component it keeps in time still exists (one without a
    // component, whose state lives elsewhere, always has it); the timeline drops one whose
    // component was destroyed. Not virtual: the timeline asks it of every entry in every step.
    bool HasComponent() const noexcept {
        return componentId_.generation == 0 ||
               engine::ObjectRegistry::Resolve(componentId_) != nullptr;
    }

  protected:
    // Name the component it keeps in time (an empty id: none).
    void SetComponentId(engine::ObjectRegistry::Id id) noexcept { componentId_ = id; }

  private:
    engine::ObjectRegistry::Id componentId_{};
};

}  // namespace timecontrol
