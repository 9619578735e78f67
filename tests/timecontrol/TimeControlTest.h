#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"
#include "timecontrol/TimeControlContent.h"
#include "timecontrol/clocks/GlobalClock.h"
#include "timecontrol/clocks/Timekeeper.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

// A fresh engine with the Timekeeper instantiated and its clocks started; the frames are 0.02 s,
// so every clock and timeline advances by exactly the frame delta.
class TimeControlTest : public engine::EngineTest {
  protected:
    void SetUp() override {
        quiet_ = std::make_unique<engine::LogCapture>();
        RegisterTimeControlContent();
        keeper_ = Timekeeper::Instance();
        StepFrames(1);
    }

    // An exception a message threw fails the test, unless the test captured it itself.
    void TearDown() override {
        for (const engine::LogEntry& entry : quiet_->Entries()) {
            EXPECT_NE(entry.type, engine::LogType::Exception) << entry.message;
            EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
        }
    }

    Timekeeper& keeper() { return *keeper_; }
    GlobalClock& clock(std::string_view key) { return *keeper_->GetClock(key); }

    // Make an object with a timeline on the global clock with the key; Start runs next frame.
    Timeline* MakeTimeline(std::string_view key = WorldClockKey, const char* name = "timed") {
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* timeline = object->AddComponent<Timeline>();
        timeline->SetMode(TimelineMode::Global);
        timeline->SetGlobalClockKey(std::string(key));
        return timeline;
    }

    std::unique_ptr<engine::LogCapture> quiet_;
    Timekeeper* keeper_ = nullptr;
};

// Records the time-state messages an object receives, in order.
class MessageLog : public engine::MonoBehaviour {
  public:
    void ReceiveMessage(std::string_view method) override { messages.emplace_back(method); }
    std::vector<std::string> messages;
};

}  // namespace timecontrol
