#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/recording/RecorderTimeline.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

// A component that records state of the game's own with the Timeline of its object: the game
// derives from it and says how to copy, apply and interpolate its snapshots.
template <class TSnapshot>
class Recorder : public engine::MonoBehaviour {
  public:
    // The recorder timeline of a Recorder: it has no component and asks the recorder for its
    // snapshots.
    class RecorderAdapter : public RecorderTimeline<engine::Component, TSnapshot> {
      public:
        RecorderAdapter(Recorder& recorder, Timeline* timeline)
            : RecorderTimeline<engine::Component, TSnapshot>(timeline, nullptr),
              recorder_(&recorder) {}

        void ApplySnapshot(const TSnapshot& snapshot) override {
            recorder_->ApplySnapshot(snapshot);
        }
        TSnapshot CopySnapshot() override { return recorder_->CopySnapshot(); }
        TSnapshot LerpSnapshots(const TSnapshot& from, const TSnapshot& to, float t) override {
            return recorder_->LerpSnapshots(from, to, t);
        }

      private:
        Recorder* recorder_;  // the owner, which outlives its adapter
    };

    // Return the timeline of the object, or null.
    Timeline* GetTimeline() const { return timeline_.Get(); }
    // Return the recorder timeline; without one (no timeline at awake) raises
    // NullReferenceException.
    RecorderAdapter& GetRecorderTimeline() const {
        if (!recorderTimeline_) {
            throw engine::NullReferenceException("Recorder on '" + this->name() +
                                                 "' has no recorder timeline");
        }
        return *recorderTimeline_;
    }

    void Awake() override { CacheComponents(); }
    void Start() override { GetRecorderTimeline().OnStartOrReEnable(); }
    void OnEnable() override {
        if (!enabledOnce_) {
            enabledOnce_ = true;
            return;
        }
        GetRecorderTimeline().OnStartOrReEnable();
    }
    void Update() override { GetRecorderTimeline().Update(); }
    void OnDisable() override { GetRecorderTimeline().OnDisable(); }
    virtual void ModifySnapshots(const typename RecorderAdapter::Modifier& modifier) {
        GetRecorderTimeline().ModifySnapshots(modifier);
    }

    virtual void ApplySnapshot(const TSnapshot& snapshot) = 0;
    virtual TSnapshot CopySnapshot() = 0;
    virtual TSnapshot LerpSnapshots(const TSnapshot& from, const TSnapshot& to, float t) = 0;

  protected:
    Recorder() = default;

    // Find the Timeline of the same object (not of a parent) and create the recorder timeline;
    // none raises TimeControlException.
    virtual void CacheComponents() {
        Timeline* timeline = this->template GetComponent<Timeline>();
        if (timeline == nullptr) {
            throw TimeControlException("Recorder on '" + this->name() +
                                       "' needs a Timeline on its game object");
        }
        timeline_ = timeline;
        recorderTimeline_ = std::make_unique<RecorderAdapter>(*this, timeline);
    }

  private:
    bool enabledOnce_ = false;
    engine::Handle<Timeline> timeline_;
    std::unique_ptr<RecorderAdapter> recorderTimeline_;
};

}  // namespace timecontrol
