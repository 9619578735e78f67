#pragma once

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/tween/ActionManager.h"
#include "framework/tween/InstantAction.h"
#include "framework/tween/IntervalAction.h"

namespace orvo::testing {

// A target that only stores what actions write.
class FakeTarget : public ActionTarget {
  public:
    engine::Vector3 GetScale() override { return scale; }
    void SetScale(engine::Vector3 v) override { scale = v; }
    engine::Vector3 GetPosition() override { return position; }
    void SetPosition(engine::Vector3 v) override { position = v; }
    engine::Vector3 GetLocalPosition() override { return position; }
    void SetLocalPosition(engine::Vector3 v) override { position = v; }
    engine::Vector3 GetRotation() override { return rotation; }
    void SetRotation(engine::Vector3 v) override { rotation = v; }
    engine::Vector3 GetLocalRotation() override { return rotation; }
    void SetLocalRotation(engine::Vector3 v) override { rotation = v; }
    engine::Color GetColor() override { return color; }
    void SetColor(engine::Color c) override { color = c; }
    bool IsActive() override { return active; }
    void SetActive(bool b) override { active = b; }

    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Color color;
    bool active = true;
};

// One line per call an action received, shared by the actions of a test: "a:0.4", "a:stop".
using CallLog = std::vector<std::string>;

// Shortest text that reads back as t ("0.4", "1", "1e-45").
inline std::string FormatProgress(float t) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, t);
    return std::string(buffer, result.ptr);
}

// An interval action that writes its progress to the target's x position and to the log.
class ProbeAction : public IntervalAction {
  public:
    ProbeAction(std::string name, float duration, CallLog& log)
        : IntervalAction(duration), name_(std::move(name)), log_(log) {}
    ProbeAction(std::string name, ComputedDuration duration, CallLog& log)
        : IntervalAction(duration), name_(std::move(name)), log_(log) {}

    void Update(float t) override {
        log_.push_back(name_ + ":" + FormatProgress(t));
        Target()->SetPosition({t, 0, 0});
    }
    void Stop() override {
        log_.push_back(name_ + ":stop");
        IntervalAction::Stop();
    }

  private:
    std::string name_;
    CallLog& log_;
};

// An instant action that logs its name and then runs a function.
class CallAction : public InstantAction {
  public:
    CallAction(std::string name, CallLog& log, std::function<void()> body = {})
        : name_(std::move(name)), log_(log), body_(std::move(body)) {}

    void Update(float /*t*/) override {
        log_.push_back(name_);
        if (body_) body_();
    }

  private:
    std::string name_;
    CallLog& log_;
    std::function<void()> body_;
};

inline std::shared_ptr<ProbeAction> Probe(std::string name, float duration, CallLog& log) {
    return std::make_shared<ProbeAction>(std::move(name), duration, log);
}

inline std::shared_ptr<CallAction> Call(std::string name, CallLog& log,
                                        std::function<void()> body = {}) {
    return std::make_shared<CallAction>(std::move(name), log, std::move(body));
}

}  // namespace orvo::testing
