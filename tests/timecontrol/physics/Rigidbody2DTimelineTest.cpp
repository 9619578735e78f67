/*
 * Tests how a 2D body follows its timeline through scaled motion, holds at scale zero and rewinds
 * at negative scales. Velocity and drag read or set on the timeline are in its own units, while
 * the engine's body carries them multiplied by the scale. When time stops or reverses, a dynamic
 * body turns kinematic and rests, and its motion is kept aside until time runs forward again.
 * MakeBody comes first in the tests that use a body, as it sets the body and timeline that the
 * other helpers work on. A frame is one fixed step of 0.02 seconds.
 */
#include "timecontrol/physics/Rigidbody2DTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/util/Debug.h"
#include "tests/support/AllocationCounter.h"
#include "tests/timecontrol/physics/PhysicsTestBase.h"
#include "timecontrol/physics/RigidbodyTimeline.h"
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {
namespace {

using engine::RigidbodyType2D;
using engine::Vector2;

// Holds the body and timeline made last. A test that loops over cases destroys its body at the end
// of each one and replaces both pointers with the next MakeBody.
class Rigidbody2DTimelineTest : public PhysicsTimeControlTest {
  protected:
    // Make a box body on the world clock's timeline, started; no gravity unless asked.
    Rigidbody2DTimeline* MakeBody(RigidbodyType2D type = RigidbodyType2D::Dynamic,
                                  float gravityScale = 0.0f) {
        engine::GameObject* object = engine::GameObject::Create("body");
        body = object->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(type);
        // Set before the timeline starts, because the timeline takes over this value and sets the
        // body's own gravity scale to zero.
        body->SetGravityScale(gravityScale);
        object->AddComponent<engine::BoxCollider2D>()->SetSize({58.0f, 58.0f});
        timeline = StartTimeline(*object);
        return timeline->GetRigidbody2D();
    }
    float X() const { return body->transform().position().x; }
    // Hides the base's SetScale, which takes the timeline as an argument, so the call has to name
    // the base class.
    void SetScale(float scale) { PhysicsTimeControlTest::SetScale(*timeline, scale); }

    // Not owned. After a Destroy it must not be used until MakeBody has set it again.
    engine::Rigidbody2D* body = nullptr;
    Timeline* timeline = nullptr;
};

TEST_F(Rigidbody2DTimelineTest, TheObjectsRecorderFollowsItsBody) {
    struct Case {
        bool body3D;
        bool body2D;
    };
    for (const Case& c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        engine::GameObject* object = engine::GameObject::Create("recorded");
        if (c.body3D) object->AddComponent<engine::Rigidbody>();
        if (c.body2D) object->AddComponent<engine::Rigidbody2D>();
        auto* owner = object->AddComponent<Timeline>();
        // A 3D body wins over a 2D one on the same object, and the plain transform is recorded
        // only where there is neither.
        const bool only2D = c.body2D && !c.body3D;
        EXPECT_EQ(owner->GetRigidbody() != nullptr, c.body3D);
        EXPECT_EQ(owner->GetRigidbody2D() != nullptr, only2D);
        EXPECT_EQ(owner->GetTransform() != nullptr, !c.body3D && !c.body2D);
        // The object has no other component that a timeline scales, so the single entry must be
        // its recorder. Two recorders would both try to place the object.
        ASSERT_EQ(owner->GetComponentTimelines().size(), 1u);
        EXPECT_EQ(dynamic_cast<RecorderInterface*>(owner->GetComponentTimelines()[0].get()),
                  owner->GetRecorder());
    }
}

TEST_F(Rigidbody2DTimelineTest, VelocityIsInTimelineUnitsAndTheBodyMovesScaled) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    SetScale(0.5f);
    // Set as 100 at scale 1, the engine's velocity is halved by the change, while the timeline
    // still reports 50 / 0.5 = 100.
    EXPECT_NEAR(body->velocity().x, 50.0f, 1e-3f);
    EXPECT_NEAR(bodyTimeline->GetVelocity().x, 100.0f, 1e-3f);
    const float start = X();
    StepFrames(50);  // one second
    EXPECT_NEAR(X() - start, 50.0f, 0.1f);

    // A velocity set at the scale reaches the engine scaled.
    bodyTimeline->SetVelocity({3.0f, 4.0f});
    EXPECT_NEAR(body->velocity().x, 1.5f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 2.0f, 1e-4f);
}

TEST_F(Rigidbody2DTimelineTest, AScaleChangeRescalesVelocityAndDragOfAMovableBodyOnly) {
    // The drag that is checked is the angular one, so the linear motion stays exact.
    struct Case {
        // A body that the user made kinematic is moved by its own velocity, which a change of
        // scale leaves as it is.
        bool userKinematic;
        float engineVelocity;
        float engineDrag;
    };
    // The movable body goes from 8 to 8 * 0.25 = 2 and its drag from 1 to 0.25, while the
    // kinematic one keeps 8 and 1.
    for (const Case& c : {Case{false, 2.0f, 0.25f}, Case{true, 8.0f, 1.0f}}) {
        Rigidbody2DTimeline* bodyTimeline = MakeBody();
        bodyTimeline->SetAngularDrag(1.0f);
        bodyTimeline->SetVelocity({8.0f, 0.0f});
        bodyTimeline->SetIsKinematic(c.userKinematic);
        StepFrames(1);
        SetScale(0.25f);
        EXPECT_NEAR(body->velocity().x, c.engineVelocity, 1e-4f);
        EXPECT_NEAR(body->angularDrag(), c.engineDrag, 1e-4f);
        // Reading undoes the scaling, 2 / 0.25 = 8, so it is checked only on the body whose engine
        // values were scaled.
        if (!c.userKinematic) {
            EXPECT_NEAR(bodyTimeline->GetVelocity().x, 8.0f, 1e-4f);
            EXPECT_NEAR(bodyTimeline->GetAngularDrag(), 1.0f, 1e-4f);
        }
        SetScale(1.0f);
        engine::Object::Destroy(&body->gameObject());
        StepFrames(1);
    }
}

TEST_F(Rigidbody2DTimelineTest, AHoldStopsTheBodyWhereItIsAndResumingRestoresItsMotion) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    // Without angular drag the spin is still 30 when the hold begins, so the value restored later
    // can be compared with it. At scale 1, engine and timeline units are the same.
    body->SetAngularDrag(0.0f);
    body->SetAngularVelocity(30.0f);
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    StepFrames(5);
    SetScale(0.0f);
    // Kept for exact comparison: the hold, however long, must not move the body at all.
    const engine::Vector3 held = body->transform().position();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector2());
    EXPECT_EQ(body->angularVelocity(), 0.0f);
    StepFrames(50);
    // No drift: a kinematic body would otherwise keep moving at its velocity.
    EXPECT_EQ(body->transform().position(), held);

    SetScale(1.0f);
    EXPECT_FALSE(body->isKinematic());
    // SetScale returns as soon as the timeline runs at 1, when the body has not yet left the held
    // position.
    EXPECT_EQ(body->transform().position(), held);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity(), 30.0f, 1e-3f);
    // The resumed state is recorded at once.
    EXPECT_NEAR(bodyTimeline->GetTimes().back(), timeline->GetTime(), 1e-6f);
    StepFrames(50);
    // One step covers 100 * 0.02 = 2 units, so the tolerance allows for a step more or less.
    EXPECT_NEAR(X() - held.x, 100.0f, 3.0f);
}

TEST_F(Rigidbody2DTimelineTest, ModifyingSnapshotsAlsoChangesTheHeldState) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    StepFrames(30);
    SetScale(0.0f);
    const float held = X();
    const float oldest = bodyTimeline->GetSnapshots().front().position.x;
    // The held state is kept apart from the snapshots. If the function were not applied to it as
    // well, the body would resume at its old place.
    bodyTimeline->ModifySnapshots([](const Rigidbody2DSnapshot& snapshot, float) {
        Rigidbody2DSnapshot moved = snapshot;
        moved.position.x += 10.0f;
        return moved;
    });
    EXPECT_EQ(bodyTimeline->GetSnapshots().front().position.x, oldest + 10.0f);
    SetScale(1.0f);
    EXPECT_EQ(X(), held + 10.0f);
}

TEST_F(Rigidbody2DTimelineTest, ResumingAtADifferentScaleRescalesTheRestoredMotion) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    StepFrames(2);
    SetScale(0.0f);
    StepFrames(5);
    SetScale(2.0f);
    // The motion was held at scale 1, so resuming at 2 multiplies it by 2 / 1. The timeline's own
    // velocity stays 100.
    EXPECT_NEAR(body->velocity().x, 200.0f, 1e-3f);
    EXPECT_NEAR(bodyTimeline->GetVelocity().x, 100.0f, 1e-3f);

    // With the user's kinematic flag set during a hold, the body resumes kinematic and its
    // restored motion is not rescaled.
    SetScale(1.0f);
    // Back at scale 1 the engine's velocity is 100 again, and this is the motion the new hold
    // keeps.
    SetScale(0.0f);
    bodyTimeline->SetIsKinematic(true);
    SetScale(2.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-3f);
}

TEST_F(Rigidbody2DTimelineTest, ARewindRetracesThePathAndForwardPlayContinuesFromThere) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    std::vector<std::pair<float, float>> path;  // timeline time, x
    // Two seconds of path, of which the rewind below goes back over about 1.2.
    for (int i = 0; i < 100; ++i) {
        StepFrames(1);
        path.emplace_back(timeline->GetTime(), X());
    }
    SetScale(-1.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector2());
    int checked = 0;
    while (timeline->GetTime() > 0.8f) {
        StepFrames(1);
        const float now = timeline->GetTime();
        for (const auto& [time, x] : path) {
            // Rewound times meet the noted ones only up to rounding. With frames 0.02 apart, no
            // more than one entry fits.
            if (std::fabs(time - now) < 1e-4f) {
                EXPECT_NEAR(X(), x, 0.05f) << "at " << now;
                ++checked;
            }
        }
    }
    // Without this the test could pass with no rewound frame compared at all.
    EXPECT_GT(checked, 30);
    const float rewoundX = X();
    // A hold in between keeps the motion the rewind would resume with.
    SetScale(0.0f);
    // The body is already kinematic and at rest when this hold begins, so the hold must not take
    // that rest for the motion to resume with.
    StepFrames(5);
    SetScale(1.0f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(X(), rewoundX, 0.05f);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-2f);
    StepFrames(25);
    // Half a second at 100 units per second, give or take a step.
    EXPECT_NEAR(X() - rewoundX, 50.0f, 3.0f);
}

TEST_F(Rigidbody2DTimelineTest, ARewindBeginningFromAHoldResumesWithTheHeldMotion) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    StepFrames(60);
    SetScale(0.0f);
    StepFrames(3);
    // The held body has no velocity of its own, so the rewind must take over the held motion.
    // Reading it from the body would make it resume at rest.
    SetScale(-1.0f);
    StepFrames(2);
    SetScale(1.0f);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-2f);
}

TEST_F(Rigidbody2DTimelineTest, TheTimelineAppliesGravityScaledTwice) {
    const float g = engine::Physics2D::gravity().y;
    const float step = 0.02f;
    struct Case {
        float gravityScale;
        float timeScale;
        // The scale counts twice: the engine's velocity is the timeline's times the scale, and a
        // step covers only that share of timeline time. At 0.5 the gain is g * 0.02 * 0.5 * 0.5, a
        // quarter of the full one. A gravity scale of zero or below gives none.
        float engineGainPerStep;
    };
    for (const Case& c :
         {Case{1.0f, 1.0f, g * step}, Case{1.0f, 0.5f, g * step * 0.25f},
          Case{2.0f, 1.0f, 2.0f * g * step}, Case{0.0f, 1.0f, 0.0f}, Case{-1.0f, 1.0f, 0.0f}}) {
        Rigidbody2DTimeline* bodyTimeline = MakeBody(RigidbodyType2D::Dynamic, c.gravityScale);
        // The engine's own gravity is off; the timeline took the body's scale.
        EXPECT_EQ(body->gravityScale(), 0.0f);
        EXPECT_EQ(bodyTimeline->GetGravityScale(), c.gravityScale);
        SetScale(c.timeScale);
        // Read after the scale has settled, so the gain from the frames before it is left out.
        const float before = body->velocity().y;
        StepFrames(10);
        EXPECT_NEAR(body->velocity().y - before, 10.0f * c.engineGainPerStep,
                    std::fabs(g) * step * 0.01f)
            << "gravity scale " << c.gravityScale << " at " << c.timeScale;
        SetScale(1.0f);
        engine::Object::Destroy(&body->gameObject());
        StepFrames(1);
    }
}

TEST_F(Rigidbody2DTimelineTest, EachBodyKeepsItsKindThroughAHoldAndARewind) {
    struct Case {
        RigidbodyType2D type;
        // The type expected both at scale zero and at -1. Only a dynamic body changes, and it must
        // become dynamic again afterwards, whereas a static or kinematic one must not.
        RigidbodyType2D held;
    };
    for (const Case& c : {Case{RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic},
                          Case{RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic},
                          Case{RigidbodyType2D::Static, RigidbodyType2D::Static}}) {
        MakeBody(c.type);
        StepFrames(3);
        EXPECT_EQ(body->bodyType(), c.type);
        SetScale(0.0f);
        StepFrames(3);
        EXPECT_EQ(body->bodyType(), c.held);
        SetScale(1.0f);
        EXPECT_EQ(body->bodyType(), c.type);
        // The rewind starts right after a resume, so the type remembered for the hold has to be
        // kept correctly for the rewind too.
        SetScale(-1.0f);
        EXPECT_EQ(body->bodyType(), c.held);
        SetScale(1.0f);
        StepFrames(3);
        EXPECT_EQ(body->bodyType(), c.type);
        engine::Object::Destroy(&body->gameObject());
        StepFrames(1);
    }
}

TEST_F(Rigidbody2DTimelineTest, AResetInSlowMotionKeepsTheScaleTheBodyRunsAt) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    SetScale(0.5f);
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    bodyTimeline->SetAngularDrag(1.0f);
    timeline->ResetRecording();
    // The engine's velocity is 50 at this point. If the reset put the remembered scale back to 1,
    // the change to 1 below would find nothing to rescale and leave the body at 50 instead of 100.
    EXPECT_EQ(bodyTimeline->GetLastPositiveTimeScale(), 0.5f);
    SetScale(1.0f);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-2f);
    EXPECT_NEAR(body->angularDrag(), 1.0f, 1e-4f);
    EXPECT_NEAR(bodyTimeline->GetVelocity().x, 100.0f, 1e-2f);
}

TEST_F(Rigidbody2DTimelineTest, AResetDuringAHoldStillResumesTheHeldMotion) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f});
    StepFrames(2);
    SetScale(0.0f);
    // The held motion is not part of the recording, so resetting the recording during a hold must
    // leave it alone.
    timeline->ResetRecording();
    StepFrames(3);
    SetScale(1.0f);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-2f);
}

TEST_F(Rigidbody2DTimelineTest, ReadingWhileStoppedOrReversedDividesByTheLastPositiveScale) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    SetScale(0.5f);
    // At 0.5 the engine's drag is 0.5, and reading gives 0.5 / 0.5 = 1. Dividing by the current
    // scale would give infinity at 0 and -0.5 at -1.
    bodyTimeline->SetDrag(1.0f);
    bodyTimeline->SetAngularDrag(2.0f);
    for (float scale : {0.0f, -1.0f}) {
        SetScale(scale);
        EXPECT_NEAR(bodyTimeline->GetDrag(), 1.0f, 1e-4f) << scale;
        EXPECT_NEAR(bodyTimeline->GetAngularDrag(), 2.0f, 1e-4f) << scale;
        // The body's velocity is zero here, and zero divided by a scale of zero would be NaN.
        EXPECT_TRUE(std::isfinite(bodyTimeline->GetVelocity().x)) << scale;
        EXPECT_TRUE(std::isfinite(bodyTimeline->GetAngularVelocity())) << scale;
    }
}

TEST_F(Rigidbody2DTimelineTest, ChangesWhileHeldAreRefusedAndOnlyDragSaysSo) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetDrag(1.0f);
    SetScale(0.0f);
    // Opened after the hold has begun, so only what the calls below log is counted.
    engine::LogCapture log;
    bodyTimeline->SetVelocity({5.0f, 5.0f});
    bodyTimeline->SetAngularVelocity(5.0f);
    bodyTimeline->AddForce({100.0f, 0.0f}, engine::ForceMode2D::Impulse);
    EXPECT_EQ(body->velocity(), Vector2());
    // Velocity, spin and force are refused without a word; only the drag below warns.
    EXPECT_EQ(log.Entries().size(), 0u);
    bodyTimeline->SetDrag(3.0f);
    EXPECT_EQ(body->drag(), 1.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "drag"), 1);
    // The mass is never refused.
    bodyTimeline->SetMass(4.0f);
    EXPECT_EQ(body->mass(), 4.0f);
    // In this mode a refusal is thrown to the caller, here for the same hold that made SetVelocity
    // do nothing.
    EXPECT_THROW(bodyTimeline->CanModify("velocity", RefusalMode::Exception), TimeControlException);
}

TEST_F(Rigidbody2DTimelineTest, ForcesReachTheEngineScaled) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    SetScale(0.5f);
    bodyTimeline->AddForce({10.0f, 0.0f}, engine::ForceMode2D::Impulse);
    // The impulse reaches the engine as 10 * 0.5 = 5, which the timeline reads as 5 / 0.5 = 10.
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(bodyTimeline->GetVelocity().x, 10.0f, 1e-3f);
    // A relative force turns with the body.
    body->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    // Turned by 90 degrees, the body's x axis points along the world's y axis. The impulse
    // therefore adds 10 to y and leaves the 10 already in x.
    bodyTimeline->AddRelativeForce({10.0f, 0.0f}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(bodyTimeline->GetVelocity().x, 10.0f, 1e-2f);
    EXPECT_NEAR(bodyTimeline->GetVelocity().y, 10.0f, 1e-2f);
}

TEST_F(Rigidbody2DTimelineTest, SnapshotsFarApartJumpInsteadOfSliding) {
    Rigidbody2DTimeline* bodyTimeline = MakeBody();
    struct Case {
        float distance;
        float t;
        float x;
    };
    // Positions 300 apart are not blended: below the middle the first one holds, from 0.5 on the
    // second. At 290 they still are, 290 * 0.4 = 116.
    for (const Case& c : {Case{300.0f, 0.4f, 0.0f}, Case{300.0f, 0.5f, 300.0f},
                          Case{290.0f, 0.4f, 116.0f}, Case{290.0f, 0.5f, 145.0f}}) {
        Rigidbody2DSnapshot from;
        Rigidbody2DSnapshot to;
        to.position = {c.distance, 0.0f, 0.0f};
        to.velocity = {10.0f, 0.0f};
        const Rigidbody2DSnapshot mixed = bodyTimeline->LerpSnapshots(from, to, c.t);
        EXPECT_NEAR(mixed.position.x, c.x, 1e-3f) << c.distance << " at " << c.t;
        // The velocity is blended in either case, even where the position jumps.
        EXPECT_NEAR(mixed.velocity.x, 10.0f * c.t, 1e-4f);
    }
}

TEST_F(Rigidbody2DTimelineTest, RunningAndRewindingBodiesAllocateNothing) {
    std::vector<Rigidbody2DTimeline*> bodies;
    for (int i = 0; i < 20; ++i) {
        Rigidbody2DTimeline* bodyTimeline = MakeBody(RigidbodyType2D::Dynamic, 1.0f);
        // Boxes 58 wide placed 100 apart do not touch, so the bodies fall side by side without
        // contacts.
        body->transform().SetPosition({100.0f * static_cast<float>(i), 0.0f, 0.0f});
        timeline->SetRecordingDuration(2.0f);
        bodies.push_back(bodyTimeline);
    }
    StepSeconds(3.0);  // the histories are full: every snapshot now replaces the oldest
    // Counted only once the histories are full, since filling them may still allocate.
    long long before = engine::testing_support::AllocationCount();
    StepSeconds(1.0);
    EXPECT_EQ(engine::testing_support::AllocationCount() - before, 0);

    // All the bodies follow the world clock, so it is set directly; SetScale would wait for the
    // newest timeline only.
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    // The frames in which the bodies turn to rewinding stay outside the count.
    StepFrames(3);
    before = engine::testing_support::AllocationCount();
    StepSeconds(1.0);
    EXPECT_EQ(engine::testing_support::AllocationCount() - before, 0);
    // The rewind uses a little over one of the two recorded seconds, so the bodies were still
    // rewinding throughout the count.
    EXPECT_FALSE(bodies.front()->IsRewindExhausted());
}

}  // namespace
}  // namespace timecontrol
