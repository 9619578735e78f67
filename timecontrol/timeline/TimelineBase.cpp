/*
 * Wraps the supported components of one game object in component timelines and passes the engine
 * messages on to them in list order. CacheComponents fills componentTimelines_, which owns them;
 * the pointers by kind and recorder_ only point into it. A rebuild moves the timelines it can
 * reuse from the old list to the new one and puts the rest in retired_, which the next Update or
 * FixedUpdate empties. Awake builds the first list, and the walks look for destroyed components
 * before they start.
 */
#include "timecontrol/timeline/TimelineBase.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/components/AnimationTimeline.h"
#include "timecontrol/components/AnimatorTimeline.h"
#include "timecontrol/components/AudioSourceTimeline.h"
#include "timecontrol/components/NavMeshAgentTimeline.h"
#include "timecontrol/components/ParticleSystemTimeline.h"
#include "timecontrol/components/ScaledParticleSystemTimeline.h"
#include "timecontrol/components/TerrainTimeline.h"
#include "timecontrol/components/TrailRendererTimeline.h"
#include "timecontrol/components/WindZoneTimeline.h"
#include "timecontrol/physics/Rigidbody2DTimeline.h"
#include "timecontrol/physics/RigidbodyTimeline.h"
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {

TimelineBase::~TimelineBase() = default;

void TimelineBase::SetRecordingInterval(float seconds) {
    recordingInterval_ = seconds;
    if (recorder_ != nullptr) recorder_->Reset();
}

void TimelineBase::ResetRecording() {
    if (recorder_ == nullptr) {
        throw engine::NullReferenceException("Timeline on '" + name() +
                                             "' has no recorder timeline to reset");
    }
    recorder_->Reset();
}

int TimelineBase::EstimateMemoryUsage() const {
    return recorder_ != nullptr ? recorder_->EstimateMemoryUsage() : 0;
}

void TimelineBase::Awake() {
    CacheComponents();
}

void TimelineBase::OnEnable() {
    // The first enable only sets the flag, because Start makes the first start; without this the
    // component timelines would be started twice.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    OnStartOrReEnable();
}

void TimelineBase::Start() {
    // Set before the walk: AddComponentTimeline reads it, and from now on adjusts and starts a new
    // timeline at once if this behaviour is active and enabled.
    started_ = true;
    OnStartOrReEnable();
}

// The walks go by index: a component timeline may send a message whose receiver rebuilds the
// list, which must not invalidate the walk.
void TimelineBase::Update() {
    // Freed before the walk begins, so what a rebuild retires during the walk, perhaps the very
    // timeline that is running, lives until the next frame step.
    FreeRetired();
    DropGoneComponents();
    for (std::size_t i = 0; i < componentTimelines_.size(); ++i)
        componentTimelines_[i]->Update();
}

void TimelineBase::FixedUpdate() {
    FreeRetired();
    DropGoneComponents();
    for (std::size_t i = 0; i < componentTimelines_.size(); ++i)
        componentTimelines_[i]->FixedUpdate();
}

void TimelineBase::OnDisable() {
    // The retired timelines are left alone here: a disable can come from a message sent inside a
    // walk, and the timeline whose method is still running may be among them.
    DropGoneComponents();
    for (std::size_t i = 0; i < componentTimelines_.size(); ++i)
        componentTimelines_[i]->OnDisable();
}

void TimelineBase::AdjustComponentTimelines() {
    DropGoneComponents();
    for (std::size_t i = 0; i < componentTimelines_.size(); ++i)
        componentTimelines_[i]->AdjustProperties();
}

void TimelineBase::OnStartOrReEnable() {
    DropGoneComponents();
    for (std::size_t i = 0; i < componentTimelines_.size(); ++i) {
        componentTimelines_[i]->AdjustProperties();
        componentTimelines_[i]->OnStartOrReEnable();
    }
}

void TimelineBase::RebuildWithoutGoneComponents() {
    // Read before the rebuild, so an object freed while it runs still causes another look. With 5
    // stored and 7 now, the list is searched and 7 is stored; a release during the rebuild makes
    // the count 8, and the next walk looks again.
    const std::uint64_t releases = engine::ObjectRegistry::ReleaseCount();
    const bool gone = std::any_of(componentTimelines_.begin(), componentTimelines_.end(),
                                  [](const auto& entry) { return !entry->HasComponent(); });
    if (gone) CacheComponents();
    releasesChecked_ = releases;
}

bool TimelineBase::Keep(const ComponentTimelineInterface* kept, TimelineList& previous) {
    // Moving an entry out leaves a null in previous, so the search skips nulls. Entries still set
    // once the kinds are cached are the ones CacheComponents retires.
    const auto found = std::find_if(previous.begin(), previous.end(), [kept](const auto& entry) {
        return entry != nullptr && entry.get() == kept;
    });
    if (found == previous.end()) return false;
    componentTimelines_.push_back(std::move(*found));
    return true;
}

template <class TTimeline, class TComponent>
TTimeline* TimelineBase::Build(TComponent* component) {
    auto built = std::make_unique<TTimeline>(GetTimeline(), component);
    // The address is kept to find the entry after built has been moved from. If Initialize throws,
    // the entry has not joined the list and nothing is erased; if AdjustProperties or
    // OnStartOrReEnable throws, it has, and must come out.
    const ComponentTimelineInterface* raw = built.get();
    try {
        return AddComponentTimeline(std::move(built));
    } catch (const std::exception& exception) {
        // One kind that cannot be built (say, one refusing the current scale) must not leave
        // the kinds after it unbuilt.
        std::erase_if(componentTimelines_, [raw](const auto& entry) { return entry.get() == raw; });
        engine::Debug::LogException(exception);
        return nullptr;
    }
}

template <class TTimeline, class TComponent>
void TimelineBase::CacheKind(TTimeline*& field, TComponent* component, TimelineList& previous) {
    // A kept timeline is not initialized again: while time is stopped or reversed the component
    // holds scaled values, and copying them would lose the base values for good.
    if (field != nullptr && component != nullptr && field->GetComponent() == component &&
        Keep(field, previous)) {
        return;
    }
    // Reached for a new, replaced or missing component. An old timeline stays in previous and is
    // retired; a failed build leaves the field null, so the next rebuild tries again.
    field = component != nullptr ? Build<TTimeline>(component) : nullptr;
}

// Works in two passes: timelines whose source is still on the object keep their order, then
// sources without one get a new timeline at the end. With A, B and C wrapped, B removed and D
// added, the result is A, C, D, and GetAudioSource returns the first of that order.
void TimelineBase::CacheAudioSources(TimelineList& previous) {
    const std::vector<engine::AudioSource*> sources = GetComponents<engine::AudioSource>();
    std::vector<AudioSourceTimeline*> kept;
    for (AudioSourceTimeline* timeline : audioSources_) {
        engine::AudioSource* source = timeline->GetComponent();
        if (source != nullptr &&
            std::find(sources.begin(), sources.end(), source) != sources.end() &&
            Keep(timeline, previous)) {
            kept.push_back(timeline);
        }
    }
    audioSources_ = std::move(kept);
    for (engine::AudioSource* source : sources) {
        const bool wrapped = std::any_of(
            audioSources_.begin(), audioSources_.end(),
            [source](AudioSourceTimeline* timeline) { return timeline->GetComponent() == source; });
        if (wrapped) continue;
        if (AudioSourceTimeline* built = Build<AudioSourceTimeline>(source))
            audioSources_.push_back(built);
    }
}

void TimelineBase::CacheParticleSystem(TimelineList& previous) {
    auto* system = GetComponent<engine::ParticleSystem>();
    const Timeline* owner = GetTimeline();
    if (system == nullptr || owner == nullptr) {
        particleSystem_ = nullptr;
        return;
    }
    // The kind is kept only while it still matches the owner's rewindable flag.
    if (owner->GetRewindable()) {
        // If the flag changed since the last build, the cast gives null, so CacheKind builds the
        // other kind and the old timeline is retired. The local is needed because CacheKind takes
        // a reference to a pointer of the concrete type.
        auto* kept = dynamic_cast<ParticleSystemTimeline*>(particleSystem_);
        CacheKind(kept, system, previous);
        particleSystem_ = kept;
    } else {
        auto* kept = dynamic_cast<ScaledParticleSystemTimeline*>(particleSystem_);
        CacheKind(kept, system, previous);
        particleSystem_ = kept;
    }
}

void TimelineBase::CacheComponents() {
    // The last build's list is taken apart: what is kept goes back in build order, the rest is
    // retired.
    TimelineList previous = std::move(componentTimelines_);
    componentTimelines_.clear();
    CacheKind(animator_, GetComponent<engine::Animator>(), previous);
    CacheKind(animation_, GetComponent<engine::Animation>(), previous);
    CacheAudioSources(previous);
    CacheKind(navMeshAgent_, GetComponent<engine::NavMeshAgent>(), previous);
    CacheParticleSystem(previous);
    CacheKind(windZone_, GetComponent<engine::WindZone>(), previous);
    CacheKind(terrain_, GetComponent<engine::Terrain>(), previous);
    CacheKind(trailRenderer_, GetComponent<engine::TrailRenderer>(), previous);
    // The object's one recorder timeline: its 3D body's, else its 2D body's, else the
    // transform's.
    auto* body = GetComponent<engine::Rigidbody>();
    auto* body2D = body == nullptr ? GetComponent<engine::Rigidbody2D>() : nullptr;
    CacheKind(rigidbody_, body, previous);
    CacheKind(rigidbody2D_, body2D, previous);
    CacheKind(transform_, body == nullptr && body2D == nullptr ? &transform() : nullptr, previous);
    // At most one of the three is set, as at most one was given a component. The choice goes by
    // component, not by success: when a body's timeline fails to build, the transform does not
    // step in and recorder_ is null.
    if (rigidbody_ != nullptr) {
        recorder_ = rigidbody_;
    } else if (rigidbody2D_ != nullptr) {
        recorder_ = rigidbody2D_;
    } else {
        recorder_ = transform_;
    }
    for (auto& entry : previous) {
        if (entry != nullptr) retired_.push_back(std::move(entry));
    }
}

}  // namespace timecontrol
