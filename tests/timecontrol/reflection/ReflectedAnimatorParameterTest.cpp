/*
 * Checks a handle that reads and writes one Animator parameter by name, with values carried in a
 * MemberValue that must hold the parameter's own type. The fixture gives every test a new animator
 * whose controller has one parameter of each type and two states, so results can be compared with
 * the animator itself or seen in the state it enters after a frame. The later tests cover the
 * handle's lifetime: when it looks its parameter up, when it forgets that lookup, and what happens
 * once the animator is gone.
 */
#include "timecontrol/reflection/ReflectedAnimatorParameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/util/Exceptions.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/reflection/MemberRegistry.h"

namespace timecontrol {
namespace {

using engine::AnimatorControllerParameterType;

class ReflectedAnimatorParameterTest : public TimeControlTest {
  protected:
    void SetUp() override {
        TimeControlTest::SetUp();
        auto controller = std::make_shared<engine::AnimatorController>("flags");
        controller->AddState("Idle", std::make_shared<engine::AnimationClip>("idle"));
        const int hit = controller->AddState("Hit", std::make_shared<engine::AnimationClip>("hit"));
        controller->AddParameter("speed", AnimatorControllerParameterType::Float);
        controller->AddParameter("lives", AnimatorControllerParameterType::Int);
        controller->AddParameter("grounded", AnimatorControllerParameterType::Bool);
        controller->AddParameter("hurt", AnimatorControllerParameterType::Trigger);
        // The transition depends on hurt alone, so entering Hit is the visible proof that the
        // trigger reached the animator.
        controller->AddTransition({-1, hit, {{engine::AnimatorConditionMode::If, "hurt", 0.0f}}});
        animator = engine::GameObject::Create("animated")->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
    bool InState(const char* name) const {
        return animator->GetCurrentAnimatorStateInfo().IsName(name);
    }

    engine::Animator* animator = nullptr;
};

TEST_F(ReflectedAnimatorParameterTest, ValuesGoThroughTheParametersOwnType) {
    struct Case {
        const char* name;
        MemberValue value;
        MemberValue wrong;  // a value of another type than the parameter's
    };
    // The wrong values are close in number but hold another alternative: 2 is an int for the float
    // speed, 3.0f a float for the int lives, and 1 an int for the bool grounded. Nothing is
    // converted.
    for (const Case& c :
         {Case{"speed", 2.5f, 2}, Case{"lives", 3, 3.0f}, Case{"grounded", true, 1}}) {
        SCOPED_TRACE(c.name);
        ReflectedAnimatorParameter parameter(c.name, animator);
        EXPECT_TRUE(parameter.IsResolved());
        EXPECT_EQ(parameter.GetValueType(), c.value.index());
        parameter.SetValue(c.value);
        EXPECT_EQ(parameter.GetValue(), c.value);
        EXPECT_THROW(parameter.SetValue(c.wrong), engine::InvalidCastException);
        // A refused write must leave the earlier value in place, so the same value is read again.
        EXPECT_EQ(parameter.GetValue(), c.value);
        EXPECT_THROW(parameter.SetTrigger(), engine::EngineException);
        EXPECT_THROW(parameter.ResetTrigger(), engine::EngineException);
    }
    // Reading the animator directly rules out that the handles only returned a value they had kept
    // themselves.
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("lives"), 3);
    EXPECT_TRUE(animator->GetBool("grounded"));
}

TEST_F(ReflectedAnimatorParameterTest, ATriggerIsSetAndResetButHasNoValue) {
    ReflectedAnimatorParameter hurt("hurt", animator);
    EXPECT_EQ(hurt.GetValueType(), MemberValueIndex<void>());
    EXPECT_THROW(hurt.GetValue(), engine::EngineException);
    EXPECT_THROW(hurt.SetValue(true), engine::EngineException);
    StepFrames(1);
    ASSERT_TRUE(InState("Idle"));
    // Set and reset within one frame, the trigger is gone before the animator next updates, so
    // Idle stays. The same call without the reset then leads to Hit, which shows that the reset
    // made the difference.
    hurt.SetTrigger();
    hurt.ResetTrigger();
    StepFrames(1);
    EXPECT_TRUE(InState("Idle"));
    hurt.SetTrigger();
    StepFrames(1);
    EXPECT_TRUE(InState("Hit"));
}

TEST_F(ReflectedAnimatorParameterTest, ItResolvesLazilyAndAgainAfterAChange) {
    // With only a name the constructor looks nothing up, so it succeeds without an animator and
    // the failure comes at the first use.
    ReflectedAnimatorParameter parameter("lives");
    EXPECT_THROW(parameter.GetValueType(), engine::NullReferenceException);
    EXPECT_THROW(parameter.GetValue(), engine::EngineException);  // no animator
    parameter.SetTarget(animator);
    animator->SetInteger("lives", 7);
    EXPECT_EQ(parameter.GetValue(), MemberValue(7));
    // A new name discards the earlier lookup. Setting an unknown one does not throw; the next read
    // does, and its message must contain the name.
    parameter.SetName("missing");
    EXPECT_FALSE(parameter.IsResolved());
    try {
        parameter.GetValue();
        ADD_FAILURE() << "no exception";
    } catch (const engine::EngineException& error) {
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos);
    }
    // Given an animator as well, the constructor resolves at once and therefore throws itself.
    EXPECT_THROW(ReflectedAnimatorParameter("missing", animator), engine::EngineException);

    // Resolved while the animator lived, it reports the animator gone instead of reading freed
    // memory.
    parameter.SetName("speed");
    // This read is needed to make the handle resolve before the animator is destroyed; otherwise
    // the last check would only test a first lookup.
    EXPECT_EQ(parameter.GetValue(), MemberValue(0.0f));
    engine::Object::Destroy(&animator->gameObject());
    StepFrames(1);
    EXPECT_THROW(parameter.GetValue(), engine::EngineException);
}

TEST_F(ReflectedAnimatorParameterTest, EqualWithTheSameAnimatorAndName) {
    auto* other = engine::GameObject::Create("other")->AddComponent<engine::Animator>();
    ReflectedAnimatorParameter speed("speed", animator);
    EXPECT_TRUE(speed == ReflectedAnimatorParameter("speed", animator));
    EXPECT_FALSE(speed == ReflectedAnimatorParameter("lives", animator));
    // Built without an animator and never read, this handle is still unresolved when compared, so
    // equality has to rest on the animator and the name alone.
    ReflectedAnimatorParameter elsewhere("speed");
    elsewhere.SetTarget(other);
    EXPECT_FALSE(speed == elsewhere);
}

}  // namespace
}  // namespace timecontrol
