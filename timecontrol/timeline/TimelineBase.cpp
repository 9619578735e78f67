#include "timecontrol/timeline/TimelineBase.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/util/Exceptions.h"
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
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    OnStartOrReEnable();
}

void TimelineBase::Start() {
    OnStartOrReEnable();
}

void TimelineBase::Update() {
    for (const auto& component : componentTimelines_)
        component->Update();
}

void TimelineBase::FixedUpdate() {
    for (const auto& component : componentTimelines_)
        component->FixedUpdate();
}

void TimelineBase::OnDisable() {
    for (const auto& component : componentTimelines_)
        component->OnDisable();
}

void TimelineBase::AdjustComponentTimelines() {
    for (const auto& component : componentTimelines_)
        component->AdjustProperties();
}

void TimelineBase::OnStartOrReEnable() {
    for (const auto& component : componentTimelines_) {
        component->AdjustProperties();
        component->OnStartOrReEnable();
    }
}

void TimelineBase::CacheComponents() {
    // The object's one recorder timeline. Without a physics body it records the transform.
    if (recorder_ == nullptr) {
        if (auto* body = GetComponent<engine::Rigidbody>()) {
            rigidbody_ =
                AddComponentTimeline(std::make_unique<RigidbodyTimeline>(GetTimeline(), body));
            recorder_ = rigidbody_;
        } else if (auto* body2D = GetComponent<engine::Rigidbody2D>()) {
            rigidbody2D_ =
                AddComponentTimeline(std::make_unique<Rigidbody2DTimeline>(GetTimeline(), body2D));
            recorder_ = rigidbody2D_;
        } else {
            transform_ = AddComponentTimeline(
                std::make_unique<TransformTimeline>(GetTimeline(), &transform()));
            recorder_ = transform_;
        }
    }
}

}  // namespace timecontrol
