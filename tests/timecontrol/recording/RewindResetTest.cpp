#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/timecontrol/physics/PhysicsTestBase.h"
#include "timecontrol/physics/Rigidbody2DTimeline.h"
#include "timecontrol/physics/RigidbodyTimeline.h"
#include "timecontrol/recording/RecorderInterface.h"
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {
namespace {

// The three recorder timelines a timeline builds: its transform's, its 2D body's, its 3D body's.
enum class Recorded { Transform, Body2D, Body3D };
// How the history is discarded: on request, or by disabling and enabling the timeline again.
enum class Discard { ResetRecording, ReEnable };

const char* Name(Recorded kind) {
    switch (kind) {
        case Recorded::Transform:
            return "transform";
        case Recorded::Body2D:
            return "2D body";
        case Recorded::Body3D:
            return "3D body";
    }
    return "?";
}

class RewindResetTest : public PhysicsTimeControlTest {
  protected:
    // An object moving along x at 100 units a second: bodies by their velocity, a bare
    // transform placed by the test each frame.
    void Make(Recorded kind) {
        kind_ = kind;
        engine::GameObject* object = engine::GameObject::Create(Name(kind));
        // Moving before the timeline starts, the bodies have that motion in every snapshot.
        if (kind == Recorded::Body2D) {
            auto* body = object->AddComponent<engine::Rigidbody2D>();
            body->SetGravityScale(0.0f);
            body->SetVelocity({100.0f, 0.0f});
            object->AddComponent<engine::BoxCollider2D>()->SetSize({58.0f, 58.0f});
        } else if (kind == Recorded::Body3D) {
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            body->SetVelocity({100.0f, 0.0f, 0.0f});
        }
        log = object->AddComponent<MessageLog>();
        timeline = StartTimeline(*object);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (kind_ == Recorded::Transform && timeline->GetTimeScale() > 0.0f)
                timeline->transform().SetPosition({100.0f * (timeline->GetTime() + 0.02f), 0, 0});
            StepFrames(1);
        }
    }
    void DiscardHistory(Discard how) {
        if (how == Discard::ResetRecording) {
            timeline->ResetRecording();
        } else {
            timeline->SetEnabled(false);
            StepFrames(2);
            timeline->SetEnabled(true);
        }
    }
    float X() const { return timeline->transform().position().x; }
    // Return the engine velocity of a body along x.
    float VelocityX() const {
        if (kind_ == Recorded::Body2D)
            return timeline->GetRigidbody2D()->GetComponent()->velocity().x;
        return timeline->GetRigidbody()->GetComponent()->velocity().x;
    }
    long Exhaustions() const {
        return std::count(log->messages.begin(), log->messages.end(),
                          std::string(RecorderInterface::RewindExhaustedMessage));
    }

    Timeline* timeline = nullptr;
    MessageLog* log = nullptr;

  private:
    Recorded kind_ = Recorded::Transform;
};

TEST_F(RewindResetTest, ADiscardDuringARewindHoldsWhereItIsAndReportsTheExhaustionOnce) {
    for (Recorded kind : {Recorded::Transform, Recorded::Body2D, Recorded::Body3D}) {
        for (Discard how : {Discard::ResetRecording, Discard::ReEnable}) {
            // exhaustedFirst: the rewind had used up the old history before the discard.
            for (bool exhaustedFirst : {false, true}) {
                SCOPED_TRACE(std::string(Name(kind)) +
                             (how == Discard::ResetRecording ? ", reset" : ", re-enabled") +
                             (exhaustedFirst ? ", after exhaustion" : ", mid-rewind"));
                Make(kind);
                Step(100);  // two seconds forwards, snapshots every half second
                SetScale(*timeline, -1.0f);
                Step(exhaustedFirst ? 150 : 20);
                ASSERT_EQ(Exhaustions(), exhaustedFirst ? 1 : 0);
                DiscardHistory(how);
                const float discardedAt = X();
                Step(50);
                // The new history begins where the object is; nothing older is rewound into.
                EXPECT_NEAR(X(), discardedAt, 1e-3f);
                EXPECT_EQ(Exhaustions(), 1);
                // A second discard while the scale stays negative is no second exhaustion.
                DiscardHistory(how);
                Step(20);
                EXPECT_NEAR(X(), discardedAt, 1e-3f);
                EXPECT_EQ(Exhaustions(), 1);

                SetScale(*timeline, 1.0f);
                if (kind != Recorded::Transform) {
                    // The body goes on with the motion it was rewound to.
                    EXPECT_NEAR(VelocityX(), 100.0f, 1e-2f);
                    const float resumedAt = X();
                    Step(25);
                    EXPECT_NEAR(X() - resumedAt, 50.0f, 3.0f);
                }
                engine::Object::Destroy(&timeline->gameObject());
                StepFrames(1);
            }
        }
    }
}

TEST_F(RewindResetTest, ARewindAfterADiscardedOneWalksTheNewHistoryAndReportsAgain) {
    Make(Recorded::Transform);
    Step(50);
    SetScale(*timeline, -1.0f);
    Step(10);
    timeline->ResetRecording();
    Step(5);
    ASSERT_EQ(Exhaustions(), 1);
    SetScale(*timeline, 1.0f);
    Step(60);
    const std::vector<TransformSnapshot>& history = timeline->GetTransform()->GetSnapshots();
    ASSERT_GE(history.size(), 2u);
    const float oldestX = history.front().position.x;
    SetScale(*timeline, -1.0f);
    Step(100);
    EXPECT_NEAR(X(), oldestX, 1e-3f);
    EXPECT_EQ(Exhaustions(), 2);
}

}  // namespace
}  // namespace timecontrol
