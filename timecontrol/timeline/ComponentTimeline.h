#pragma once

#include "engine/core/Handle.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/timeline/ComponentTimelineInterface.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

// Base of the adapters that keep one engine component of type T in its timeline's time. It
// holds the owning timeline (for an object under a TimelineChild, the parent's) and the
// component weakly: a destroyed one raises NullReferenceException on its next use.
template <class T>
class ComponentTimeline : public ComponentTimelineInterface {
  public:
    ComponentTimeline(Timeline* timeline, T* component)
        : timeline_(timeline), component_(component) {
        SetComponentId(component_.id());
    }

    Timeline* GetTimeline() const noexcept { return timeline_.Get(); }
    void SetTimeline(Timeline* timeline) noexcept { timeline_ = timeline; }
    T* GetComponent() const noexcept { return component_.Get(); }
    void SetComponent(T* component) noexcept {
        component_ = component;
        SetComponentId(component_.id());
    }

    void Initialize() override { CopyProperties(component_.Get()); }
    void OnStartOrReEnable() override {}
    void Update() override {}
    void FixedUpdate() override {}
    void OnDisable() override {}
    // Rescale the component with the owning timeline's current scale.
    void AdjustProperties() override { AdjustProperties(timeline().GetTimeScale()); }

    // Remember the component's own (unscaled) values.
    virtual void CopyProperties(T* component) { static_cast<void>(component); }
    // Write the component's values for the scale.
    virtual void AdjustProperties(float timeScale) { static_cast<void>(timeScale); }

  protected:
    // Return the owning timeline; a destroyed one raises NullReferenceException.
    Timeline& timeline() const { return *timeline_; }
    // Return the component; a destroyed one raises NullReferenceException.
    T& component() const { return *component_; }

  private:
    engine::Handle<Timeline> timeline_;
    engine::Handle<T> component_;
};

}  // namespace timecontrol
