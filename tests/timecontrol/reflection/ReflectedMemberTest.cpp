#include "timecontrol/reflection/ReflectedMember.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/reflection/ReflectedMethod.h"
#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {
namespace {

class Dial : public engine::MonoBehaviour {
  public:
    int clicks = 0;
    int Turn(int steps) { return clicks += steps; }
    float Turn(float fraction) { return static_cast<float>(clicks) + fraction; }
    void Reset() { clicks = 0; }
};

std::string Describe(Dial& dial, std::string prefix) {
    return prefix + std::to_string(dial.clicks);
}

void RegisterDial() {
    MemberRegistry::RegisterField("clicks", &Dial::clicks);
    MemberRegistry::RegisterMethod<Dial, int, int>("Turn", &Dial::Turn);
    MemberRegistry::RegisterMethod<Dial, float, float>("Turn", &Dial::Turn);
    MemberRegistry::RegisterMethod("Reset", &Dial::Reset);
    MemberRegistry::RegisterExtension("Describe", &Describe);
}

class ReflectedMemberTest : public TimeControlTest {
  protected:
    void SetUp() override {
        TimeControlTest::SetUp();
        RegisterDial();
        dial = engine::GameObject::Create("dial")->AddComponent<Dial>();
    }

    Dial* dial = nullptr;
};

const ParameterTypes kInt{MemberValueIndex<int>()};
const ParameterTypes kFloat{MemberValueIndex<float>()};

TEST_F(ReflectedMemberTest, OverloadsNeedParameterTypes) {
    try {
        ReflectedMethod ambiguous("Dial", "Turn", std::nullopt, dial);
        FAIL() << "no exception";
    } catch (const ReflectionException& error) {
        EXPECT_NE(std::string(error.what()).find("ambiguous"), std::string::npos);
    }
    ReflectedMethod byInt("Dial", "Turn", kInt, dial);
    EXPECT_EQ(byInt.InvokeAs<int>({3}), 3);
    EXPECT_EQ(byInt.GetReturnType(), MemberValueIndex<int>());
    ReflectedMethod byFloat("Dial", "Turn", kFloat, dial);
    EXPECT_FLOAT_EQ(byFloat.InvokeAs<float>({0.5f}), 3.5f);
    EXPECT_THROW(ReflectedMethod("Dial", "Turn", ParameterTypes{}, dial), ReflectionException);
}

TEST_F(ReflectedMemberTest, ArgumentsMustMatchTheParameters) {
    ReflectedMethod turn("Dial", "Turn", kInt, dial);
    EXPECT_THROW(turn.Invoke({2.0f}), engine::InvalidCastException);
    EXPECT_THROW(turn.Invoke({}), engine::ArgumentException);
    EXPECT_EQ(dial->clicks, 0);
}

TEST_F(ReflectedMemberTest, ExtensionsReceiveTheirTargetFirst) {
    dial->clicks = 4;
    ReflectedMethod describe("Dial", "Describe", std::nullopt, dial);
    EXPECT_TRUE(describe.IsExtension());
    EXPECT_EQ(describe.InvokeAs<std::string>({std::string("at ")}), "at 4");
}

TEST_F(ReflectedMemberTest, AMemberIsAVariableFirstAndAMethodOtherwise) {
    dial->clicks = 2;
    ReflectedMember clicks("Dial", "clicks", std::nullopt, dial);
    EXPECT_EQ(clicks.GetKind(), MemberKind::Field);
    EXPECT_EQ(clicks.GetValueAs<int>(), 2);
    ReflectedMember reset("Dial", "Reset", std::nullopt, dial);
    EXPECT_EQ(reset.GetKind(), MemberKind::Method);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reset.GetValue()));
    EXPECT_EQ(dial->clicks, 0);
    EXPECT_EQ(reset.GetMemberType(), 0u);
    EXPECT_THROW(ReflectedMember("Dial", "Spin", std::nullopt, dial), ReflectionException);
}

TEST_F(ReflectedMemberTest, ParameterTypesTakePartInEquality) {
    ReflectedMember any("Dial", "Turn");
    ReflectedMember typed("Dial", "Turn", kInt);
    ReflectedMember same("Dial", "Turn", kInt);
    EXPECT_FALSE(any == typed);
    EXPECT_TRUE(typed == same);
    ReflectedMethod method("Dial", "Turn", kFloat);
    method.SetParameterTypes(kInt);
    EXPECT_FALSE(method.IsReflected());
    EXPECT_TRUE(method == ReflectedMethod("Dial", "Turn", kInt));
}

}  // namespace
}  // namespace timecontrol
