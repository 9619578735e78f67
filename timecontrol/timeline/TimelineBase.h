#pragma once

#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "timecontrol/timeline/ComponentTimelineInterface.h"

namespace timecontrol {

class RecorderInterface;
class Rigidbody2DTimeline;
class RigidbodyTimeline;
class Timeline;
class TransformTimeline;

// What a Timeline and a TimelineChild share: the component timelines of their object, driven by
// the engine messages, and the recording interval.
class TimelineBase : public engine::MonoBehaviour {
  public:
    ~TimelineBase() override;

    // Return the timeline whose time this object's component timelines follow.
    virtual Timeline* GetTimeline() const = 0;

    float GetRecordingInterval() const noexcept { return recordingInterval_; }
    // Set the seconds between two snapshots; the recorder timeline starts afresh.
    void SetRecordingInterval(float seconds);
    // Return the active recorder timeline, or null.
    RecorderInterface* GetRecorder() const noexcept { return recorder_; }
    // Discard the recorder's history and start recording afresh; without a recorder raises
    // NullReferenceException.
    void ResetRecording();
    // Return the recorder's estimate of a full history in bytes, 0 without a recorder.
    int EstimateMemoryUsage() const;
    // Return the transform recorder timeline, or null.
    TransformTimeline* GetTransform() const noexcept { return transform_; }
    // Return the recorder timeline of the object's Rigidbody2D, or null.
    Rigidbody2DTimeline* GetRigidbody2D() const noexcept { return rigidbody2D_; }
    // Return the recorder timeline of the object's 3D Rigidbody, or null.
    RigidbodyTimeline* GetRigidbody() const noexcept { return rigidbody_; }
    // Return every component timeline of the object, in build order.
    const std::vector<std::unique_ptr<ComponentTimelineInterface>>& GetComponentTimelines() const {
        return componentTimelines_;
    }

    // Engine messages.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Give every component timeline AdjustProperties.
    void AdjustComponentTimelines();

  protected:
    TimelineBase() = default;
    // Adjust every component timeline, then tell it the timeline (re)started.
    virtual void OnStartOrReEnable();
    // Build the component timelines of the object: its recorder timeline (its 3D body's, else
    // its 2D body's, else the transform's).
    // A second build keeps the component timelines that already exist.
    virtual void CacheComponents();
    // Initialize a new component timeline and append it to the list; return it.
    template <class T>
    T* AddComponentTimeline(std::unique_ptr<T> componentTimeline) {
        T* added = componentTimeline.get();
        added->Initialize();
        componentTimelines_.push_back(std::move(componentTimeline));
        return added;
    }

  private:
    bool enabledOnce_ = false;
    float recordingInterval_ = 0.5f;
    std::vector<std::unique_ptr<ComponentTimelineInterface>> componentTimelines_;
    TransformTimeline* transform_ = nullptr;
    Rigidbody2DTimeline* rigidbody2D_ = nullptr;
    RigidbodyTimeline* rigidbody_ = nullptr;
    RecorderInterface* recorder_ = nullptr;
};

}  // namespace timecontrol
