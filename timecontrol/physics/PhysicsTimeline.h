#pragma once

#include <string>

#include "engine/anim/NavMeshAgent.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/util/Debug.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/recording/RecorderTimeline.h"

namespace timecontrol {

// How a physics timeline answers a change it cannot make while time is stopped or reversed.
enum class RefusalMode {
    Silent = 0,
    Warning = 1,
    Exception = 2,
};

// Keeps one physics body in its timeline's time. The body's engine velocities are always the
// timeline velocities times the current scale; a change of scale rescales them. While the scale
// is 0 or below the body is held kinematic and still: at 0 it keeps its place, below 0 it is
// moved back through the recorded snapshots. When the scale turns positive the body gets back
// the state it was held at (or rewound to) and moves on.
//
// TSnapshot must have the fields velocity and angularVelocity (engine values) and
// lastPositiveTimeScale (the scale they belong to).
template <class TComponent, class TSnapshot>
class PhysicsTimeline : public RecorderTimeline<TComponent, TSnapshot> {
    using Base = RecorderTimeline<TComponent, TSnapshot>;

  public:
    PhysicsTimeline(Timeline* timeline, TComponent* body) : Base(timeline, body) {}

    // Body accessors, in engine units.
    virtual bool GetBodyIsKinematic() const = 0;
    // Force the body kinematic (true) or give it back its own kind (false).
    virtual void SetBodyIsKinematic(bool kinematic) = 0;
    virtual float GetBodyMass() const = 0;
    virtual void SetBodyMass(float mass) = 0;
    virtual engine::Vector3 GetBodyVelocity() const = 0;
    virtual void SetBodyVelocity(engine::Vector3 velocity) = 0;
    virtual engine::Vector3 GetBodyAngularVelocity() const = 0;
    virtual void SetBodyAngularVelocity(engine::Vector3 angularVelocity) = 0;
    virtual float GetBodyDrag() const = 0;
    virtual void SetBodyDrag(float drag) = 0;
    virtual float GetBodyAngularDrag() const = 0;
    virtual void SetBodyAngularDrag(float drag) = 0;
    virtual bool IsBodySleeping() const = 0;
    virtual void WakeBody() = 0;
    // The user's kinematic flag, which the body follows while time runs forwards.
    virtual bool GetIsKinematic() const = 0;

    // Return value times the current scale: what a force in timeline units is for the engine.
    virtual float AdjustForce(float value) const { return value * this->timeline().GetTimeScale(); }
    virtual engine::Vector2 AdjustForce(engine::Vector2 value) const {
        return value * this->timeline().GetTimeScale();
    }
    virtual engine::Vector3 AdjustForce(engine::Vector3 value) const {
        return value * this->timeline().GetTimeScale();
    }

    // The mass is not scaled and may be set at any scale.
    float GetMass() const { return GetBodyMass(); }
    void SetMass(float mass) { SetBodyMass(mass); }
    // Drags in timeline units; the setters are refused, with a warning, at a scale of 0 or below.
    float GetDrag() const { return GetBodyDrag() / ReadScale(); }
    void SetDrag(float drag) {
        if (CanModify("drag", RefusalMode::Warning))
            SetBodyDrag(drag * this->timeline().GetTimeScale());
    }
    float GetAngularDrag() const { return GetBodyAngularDrag() / ReadScale(); }
    void SetAngularDrag(float drag) {
        if (CanModify("angular drag", RefusalMode::Warning))
            SetBodyAngularDrag(drag * this->timeline().GetTimeScale());
    }

    // Return whether the scale allows changing the body (above 0); otherwise answer as the mode
    // says, naming the property.
    bool CanModify(const std::string& property, RefusalMode mode) const {
        if (this->timeline().GetTimeScale() > 0.0f) return true;
        Refuse("cannot change the " + property + " of a body while time is stopped or reversed",
               mode);
        return false;
    }
    bool CanModify(RefusalMode mode) const {
        if (this->timeline().GetTimeScale() > 0.0f) return true;
        Refuse("cannot change a body while time is stopped or reversed", mode);
        return false;
    }

    // The last positive scale seen, to which the body's engine values belong.
    float GetLastPositiveTimeScale() const noexcept { return lastPositiveTimeScale_; }
    const TSnapshot& GetZeroSnapshot() const noexcept { return zeroSnapshot_; }

    void Update() override;
    // Discard the history. The engine values still belong to the last positive scale and the
    // body stays in its phase (held, rewinding or running), so neither is touched.
    void Reset() override {
        const float last = this->lastTimeScale_;
        try {
            Base::Reset();
        } catch (...) {
            this->lastTimeScale_ = last;
            throw;
        }
        this->lastTimeScale_ = last;
    }
    void ModifySnapshots(const typename Base::Modifier& modifier) override {
        Base::ModifySnapshots(modifier);
        zeroSnapshot_ = modifier(zeroSnapshot_, zeroTime_);
    }

  protected:
    // Held or rewound, the body stands still: a snapshot taken then (a rewind beginning, a
    // reset during a rewind) gets the motion it resumes with, the held or the rewound one.
    TSnapshot RecordedState() override {
        TSnapshot state = this->CopySnapshot();
        const float last = this->lastTimeScale_;
        if (last == 0.0f) {
            state.velocity = zeroSnapshot_.velocity;
            state.angularVelocity = zeroSnapshot_.angularVelocity;
        } else if (last < 0.0f) {
            state.velocity = this->interpolatedSnapshot_.velocity;
            state.angularVelocity = this->interpolatedSnapshot_.angularVelocity;
        }
        return state;
    }

    // Return the scale the engine values are divided by to read timeline values: the current
    // one, or the last positive one while time is stopped or reversed (never 0).
    float ReadScale() const {
        const float scale = this->timeline().GetTimeScale();
        return scale > 0.0f ? scale : lastPositiveTimeScale_;
    }

    float lastPositiveTimeScale_ = 1.0f;

  private:
    // Return the navigation agent of the body's object, or null.
    engine::NavMeshAgent* GetBodyNavMeshAgent() const {
        return this->component().gameObject().template GetComponent<engine::NavMeshAgent>();
    }
    void Refuse(const std::string& message, RefusalMode mode) const {
        const std::string text =
            "Physics timeline on '" + this->timeline().name() + "': " + message;
        if (mode == RefusalMode::Warning) engine::Debug::LogWarning(text);
        if (mode == RefusalMode::Exception) throw TimeControlException(text);
    }
    // Stop the body where it is: a kinematic body keeps moving at its velocity otherwise.
    void StopBody() {
        SetBodyVelocity(engine::Vector3::zero);
        SetBodyAngularVelocity(engine::Vector3::zero);
    }

    TSnapshot zeroSnapshot_{};
    float zeroTime_ = 0.0f;
    engine::Vector3 zeroDestination_;
};

template <class TComponent, class TSnapshot>
void PhysicsTimeline<TComponent, TSnapshot>::Update() {
    const Timeline& owner = this->timeline();
    const float scale = owner.GetTimeScale();
    const float last = this->lastTimeScale_;

    if (scale == 0.0f && last != 0.0f) {
        if (last > 0.0f) {
            zeroSnapshot_ = this->CopySnapshot();
            if (engine::NavMeshAgent* agent = GetBodyNavMeshAgent())
                zeroDestination_ = agent->destination;
        } else if (owner.GetRewindable()) {
            zeroSnapshot_ = this->interpolatedSnapshot_;
        }
        zeroTime_ = owner.GetTime();
    }

    if (scale <= 0.0f && last >= 0.0f) {
        if (scale < 0.0f) {
            this->exhaustionReported_ = false;
            this->BeginRewind(owner);
        }
        SetBodyIsKinematic(true);
        StopBody();
    } else if (scale > 0.0f && last <= 0.0f) {
        SetBodyIsKinematic(GetIsKinematic());
        if (last == 0.0f) {
            this->ApplySnapshot(zeroSnapshot_);
            if (engine::NavMeshAgent* agent = GetBodyNavMeshAgent())
                agent->destination = zeroDestination_;
        } else if (owner.GetRewindable()) {
            this->ApplySnapshot(this->interpolatedSnapshot_);
        }
        WakeBody();
        // The body runs again: what is recorded now is its own motion.
        this->lastTimeScale_ = scale;
        this->Record(owner);
    }

    if (scale > 0.0f) {
        if (scale != last && !GetBodyIsKinematic()) {
            const float ratio = scale / lastPositiveTimeScale_;
            SetBodyVelocity(GetBodyVelocity() * ratio);
            SetBodyAngularVelocity(GetBodyAngularVelocity() * ratio);
            SetBodyDrag(ratio * GetBodyDrag());
            SetBodyAngularDrag(ratio * GetBodyAngularDrag());
            WakeBody();
        }
        SetBodyIsKinematic(GetIsKinematic());
        this->Progress(owner);
    } else if (scale < 0.0f) {
        this->Playback(owner);
    }

    this->lastTimeScale_ = scale;
    if (scale > 0.0f) lastPositiveTimeScale_ = scale;
}

}  // namespace timecontrol
