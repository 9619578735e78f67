#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectRegistry.h"
#include "timecontrol/timeline/ComponentTimelineInterface.h"

namespace timecontrol {

class AnimationTimeline;
class AnimatorTimeline;
class AudioSourceTimeline;
class NavMeshAgentTimeline;
class ParticleTimelineInterface;
class RecorderInterface;
class Rigidbody2DTimeline;
class RigidbodyTimeline;
class TerrainTimeline;
class Timeline;
class TrailRendererTimeline;
class TransformTimeline;
class WindZoneTimeline;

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
    // The component timelines of the object by kind, or null.
    AnimationTimeline* GetAnimation() const noexcept { return animation_; }
    AnimatorTimeline* GetAnimator() const noexcept { return animator_; }
    // Return one timeline per audio source of the object.
    const std::vector<AudioSourceTimeline*>& GetAudioSources() const noexcept {
        return audioSources_;
    }
    // Return the first audio source timeline, or null.
    AudioSourceTimeline* GetAudioSource() const noexcept {
        return audioSources_.empty() ? nullptr : audioSources_.front();
    }
    NavMeshAgentTimeline* GetNavMeshAgent() const noexcept { return navMeshAgent_; }
    // The particle system's timeline: re-simulating when the timeline is rewindable, scaling
    // its speed when not.
    ParticleTimelineInterface* GetParticleSystem() const noexcept { return particleSystem_; }
    WindZoneTimeline* GetWindZone() const noexcept { return windZone_; }
    TerrainTimeline* GetTerrain() const noexcept { return terrain_; }
    TrailRendererTimeline* GetTrailRenderer() const noexcept { return trailRenderer_; }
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
    // Build a component timeline for each supported component of the object, one per audio
    // source, and its recorder timeline (its 3D body's, else its 2D body's, else the
    // transform's). Building again keeps every component timeline whose component is still
    // there, with the base values it copied, and drops those whose component is gone; a new one
    // on a started timeline is adjusted and started at once, so it joins in the current time
    // scale. A kind whose component timeline throws while it is built is logged and left out;
    // the other kinds are built.
    virtual void CacheComponents();
    // Initialize a new component timeline and append it to the list; return it.
    template <class T>
    T* AddComponentTimeline(std::unique_ptr<T> componentTimeline) {
        T* added = componentTimeline.get();
        added->Initialize();
        componentTimelines_.push_back(std::move(componentTimeline));
        if (started_ && isActiveAndEnabled()) {
            added->AdjustProperties();
            added->OnStartOrReEnable();
        }
        return added;
    }

  private:
    using TimelineList = std::vector<std::unique_ptr<ComponentTimelineInterface>>;

    // Keep the field's timeline when it still wraps the component, else build one for the
    // component (none for null); previous holds the last build's list.
    template <class TTimeline, class TComponent>
    void CacheKind(TTimeline*& field, TComponent* component, TimelineList& previous);
    void CacheAudioSources(TimelineList& previous);
    // Like CacheKind, and the kind follows the owner's rewindable flag.
    void CacheParticleSystem(TimelineList& previous);
    // A component timeline whose component was destroyed would throw on every use and stop
    // the frame step: before each walk the list is built again without it (a gone body's
    // recorder gives way to the transform's). A component can only be gone once an object was
    // freed, so the list is looked at only when one was since the last look.
    void DropGoneComponents() {
        if (engine::ObjectRegistry::ReleaseCount() != releasesChecked_)
            RebuildWithoutGoneComponents();
    }
    void RebuildWithoutGoneComponents();
    // Add a component timeline for the component; one that throws is logged and left out.
    template <class TTimeline, class TComponent>
    TTimeline* Build(TComponent* component);
    // Move a timeline of the last build back into the list; false when it is not there.
    bool Keep(const ComponentTimelineInterface* kept, TimelineList& previous);
    // Free the retired component timelines, outside any walk over the list.
    void FreeRetired() noexcept {
        if (!retired_.empty()) retired_.clear();
    }

    // The fields by kind are read when building, not per frame; the list the frame walks
    // comes last, next to the timeline's own per-frame fields.
    AnimationTimeline* animation_ = nullptr;
    AnimatorTimeline* animator_ = nullptr;
    std::vector<AudioSourceTimeline*> audioSources_;
    NavMeshAgentTimeline* navMeshAgent_ = nullptr;
    ParticleTimelineInterface* particleSystem_ = nullptr;
    WindZoneTimeline* windZone_ = nullptr;
    TerrainTimeline* terrain_ = nullptr;
    TrailRendererTimeline* trailRenderer_ = nullptr;
    TransformTimeline* transform_ = nullptr;
    Rigidbody2DTimeline* rigidbody2D_ = nullptr;
    RigidbodyTimeline* rigidbody_ = nullptr;
    RecorderInterface* recorder_ = nullptr;
    // Component timelines a rebuild dropped: a rebuild can run from inside a walk over the
    // list (a message sent by a component timeline), so they live until the next frame.
    TimelineList retired_;
    // ObjectRegistry::ReleaseCount when the list was last looked at.
    std::uint64_t releasesChecked_ = 0;
    bool enabledOnce_ = false;
    bool started_ = false;
    float recordingInterval_ = 0.5f;
    TimelineList componentTimelines_;
};

}  // namespace timecontrol
