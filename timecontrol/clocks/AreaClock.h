#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/DebugLines.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/Clock.h"
#include "timecontrol/clocks/Timekeeper.h"
#include "timecontrol/timeline/AreaClockInterface.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

// How an area clock's scale spreads over its volume.
enum class AreaClockMode {
    Uniform = 0,        // the area's scale everywhere inside
    CenterFalloff = 1,  // the curve from the center (curve at 0) to the collider's edge (at 1)
    EntryFalloff = 2,   // the curve over the fade distance from where the object entered
};

// A clock whose scale applies to every timeline inside the trigger collider on its object. The
// area captures a timeline when one of its object's colliders enters the trigger and releases
// it when the last of them has left; the timeline combines the area's scale into its own each
// frame. TCollider is the collider kind of the area's physics, TVector the kind of its center.
template <class TCollider, class TVector>
class AreaClock : public Clock, public AreaClockInterface {
  public:
    ~AreaClock() override { ReleaseAll(); }

    AreaClockMode GetMode() const noexcept { return mode_; }
    void SetMode(AreaClockMode mode) noexcept { mode_ = mode; }
    const engine::AnimationCurve& GetCurve() const noexcept { return curve_; }
    void SetCurve(engine::AnimationCurve curve) { curve_ = std::move(curve); }
    // The center of the area in its own space (CenterFalloff).
    TVector GetCenter() const noexcept { return center_; }
    void SetCenter(TVector center) noexcept { center_ = center; }
    // The fade-in distance of EntryFalloff, in world units.
    float GetFadeDistance() const noexcept { return fadeDistance_; }
    void SetFadeDistance(float distance) noexcept { fadeDistance_ = distance; }
    ClockBlend GetInnerBlend() const override { return innerBlend_; }
    void SetInnerBlend(ClockBlend blend) noexcept { innerBlend_ = blend; }
    // Return the area's collider (found at awake), or null.
    TCollider* GetCollider() const { return collider_.Get(); }

    // Take the timeline in, entering at the point (area space); a timeline captured again keeps
    // its first entry point.
    virtual void Capture(Timeline* timeline, engine::Vector3 entry) {
        if (timeline == nullptr)
            throw engine::ArgumentNullException("AreaClock::Capture: timeline is null");
        if (FindEntry(*timeline) == nullptr) entries_.push_back({timeline, entry});
        auto& list = timeline->GetAreaClocks();
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
    void Release(Timeline& timeline) override {
        std::erase_if(entries_, [&](const Entry& e) {
            const Timeline* held = e.timeline.Get();
            return held == nullptr || held == &timeline;
        });
        auto& list = timeline.GetAreaClocks();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    void Release(Timeline* timeline) {
        if (timeline == nullptr)
            throw engine::ArgumentNullException("AreaClock::Release: timeline is null");
        Release(*timeline);
    }
    // Let every captured timeline go.
    virtual void ReleaseAll() {
        for (const Entry& entry : entries_) {
            if (Timeline* timeline = entry.timeline.Get()) {
                auto& list = timeline->GetAreaClocks();
                list.erase(std::remove(list.begin(), list.end(), this), list.end());
            }
        }
        entries_.clear();
        overlaps_.clear();
    }
    // Return whether the timeline is captured.
    bool IsCaptured(const Timeline& timeline) const { return FindEntry(timeline) != nullptr; }

    float TimeScaleFor(Timeline& timeline) override {
        const engine::Vector3 position = timeline.transform().position();
        switch (mode_) {
            case AreaClockMode::Uniform:
                return GetTimeScale();
            case AreaClockMode::CenterFalloff:
                return PointTimeScale(position);
            case AreaClockMode::EntryFalloff: {
                const Entry* entry = FindEntry(timeline);
                if (entry == nullptr) {
                    throw engine::KeyNotFoundException("Area clock '" + name() +
                                                       "' has no entry point for '" +
                                                       timeline.name() + "'");
                }
                return EntryTimeScale(entry->point, position);
            }
        }
        throw TimeControlException("Area clock '" + name() + "': mode " +
                                   std::to_string(static_cast<int>(mode_)) + " is not supported");
    }
    float TimeScaleFor(Timeline* timeline) {
        if (timeline == nullptr)
            throw engine::ArgumentNullException("AreaClock::TimeScaleFor: timeline is null");
        return TimeScaleFor(*timeline);
    }
    // Return the scale at the world position for an object that entered at entry (area space).
    virtual float EntryTimeScale(engine::Vector3 entry, engine::Vector3 position) {
        if (fadeDistance_ < 0.0f) {
            throw TimeControlException("Area clock '" + name() +
                                       "': the fade distance must not be negative");
        }
        const engine::Vector3 start = transform().TransformPoint(entry);
        const float distance = engine::Vector3::Distance(position, start);
        if (DrawsConstruction()) {
            engine::DebugLines::Draw(start, position, engine::Color::magenta);
            const engine::Vector3 way =
                distance > 0.0f ? (position - start) / distance : engine::Vector3::zero;
            engine::DebugLines::Draw(start, start + way * fadeDistance_, engine::Color::cyan);
        }
        if (distance < fadeDistance_) return FalloffScale(1.0f - distance / fadeDistance_);
        return GetTimeScale();
    }
    // Return the scale of CenterFalloff at the world position.
    virtual float PointTimeScale(engine::Vector3 position) = 0;
    // Return whether the world point lies in the area.
    virtual bool ContainsPoint(engine::Vector3 point) const = 0;
    // Return whether the collider touches the area's collider now.
    virtual bool Touches(const TCollider& other) const = 0;

    void Awake() override { CacheComponents(); }
    void OnDestroy() override { ReleaseAll(); }

  protected:
    AreaClock() = default;

    // Find the area's collider on the same object; none raises TimeControlException.
    virtual void CacheComponents() {
        collider_ = GetComponent<TCollider>();
        if (collider_.IsNull()) {
            throw TimeControlException("Area clock '" + name() +
                                       "' needs a collider of its physics on its game object");
        }
    }
    // Return whether the falloffs draw their construction lines (the timekeeper's debug flag).
    static bool DrawsConstruction() { return Timekeeper::Instance()->GetDebug(); }
    // Return the scale that leaves a timeline unchanged under the inner blend.
    float Neutral() const { return innerBlend_ == ClockBlend::Multiplicative ? 1.0f : 0.0f; }
    // Return the scale of the curve at ratio, from neutral (curve 0) to the area's (curve 1).
    float FalloffScale(float ratio) const {
        return engine::Mathf::Lerp(Neutral(), GetTimeScale(), curve_.Evaluate(ratio));
    }

    // A collider of an object with a timeline entered the trigger. It is counted while the
    // area is disabled too, so that an object is let go only when its last collider has left.
    void ColliderEntered(TCollider& other) {
        Timeline* timeline = other.gameObject().template GetComponent<Timeline>();
        if (timeline == nullptr) return;
        Overlap& overlap = OverlapOf(*timeline);
        if (std::find(overlap.colliders.begin(), overlap.colliders.end(), &other) ==
            overlap.colliders.end())
            overlap.colliders.push_back(&other);
        if (enabled())
            Capture(timeline, transform().InverseTransformPoint(other.transform().position()));
    }
    void ColliderExited(TCollider& other) {
        Timeline* timeline = other.gameObject().template GetComponent<Timeline>();
        if (timeline == nullptr) return;
        Overlap& overlap = OverlapOf(*timeline);
        // The physics may report the exit through another collider of the object than the
        // entry, so every collider that no longer touches the area is dropped.
        std::erase_if(overlap.colliders, [&](const engine::Handle<TCollider>& held) {
            TCollider* collider = held.Get();
            return collider == nullptr || collider == &other || !Touches(*collider);
        });
        if (!overlap.colliders.empty()) return;
        std::erase_if(overlaps_, [&](const Overlap& o) {
            const Timeline* held = o.timeline.Get();
            return held == nullptr || held == timeline;
        });
        Release(*timeline);
    }

    engine::Handle<TCollider> collider_;

  private:
    struct Entry {
        engine::Handle<Timeline> timeline;
        engine::Vector3 point;  // area space
    };
    // The colliders of one timeline's object that are inside the trigger now.
    struct Overlap {
        engine::Handle<Timeline> timeline;
        std::vector<engine::Handle<TCollider>> colliders;
    };

    const Entry* FindEntry(const Timeline& timeline) const {
        for (const Entry& entry : entries_) {
            if (entry.timeline.Get() == &timeline) return &entry;
        }
        return nullptr;
    }
    Overlap& OverlapOf(Timeline& timeline) {
        for (Overlap& overlap : overlaps_) {
            if (overlap.timeline.Get() == &timeline) return overlap;
        }
        overlaps_.push_back({&timeline, {}});
        return overlaps_.back();
    }

    std::vector<Entry> entries_;
    std::vector<Overlap> overlaps_;
    AreaClockMode mode_ = AreaClockMode::Uniform;
    engine::AnimationCurve curve_ = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    TVector center_{};
    float fadeDistance_ = 0.5f;
    ClockBlend innerBlend_ = ClockBlend::Multiplicative;
};

}  // namespace timecontrol
