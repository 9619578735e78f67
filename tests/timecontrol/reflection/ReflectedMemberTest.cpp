/*
 * Exercises finding members of a class by name at run time and using them through handles, with
 * Dial as the registered sample. A handle given a target resolves in its constructor, so bad names
 * and ambiguous overloads throw there; one without a target can be held, compared and changed
 * first. Parameter types choose between overloads and can be given as value indices or as type
 * names. The last test stands apart and covers the bit test for flags.
 */
#include "timecontrol/reflection/ReflectedMember.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/reflection/ReflectedMethod.h"
#include "timecontrol/reflection/ReflectionException.h"
#include "timecontrol/reflection/ReflectionUtility.h"

namespace timecontrol {
namespace {

// The overloads of Turn differ in effect as well as type: the int one adds to clicks, while the
// float one only reads it. A result therefore tells which overload ran.
class Dial : public engine::MonoBehaviour {
  public:
    int clicks = 0;
    int Turn(int steps) { return clicks += steps; }
    float Turn(float fraction) { return static_cast<float>(clicks) + fraction; }
    void Reset() { clicks = 0; }
};

// The first parameter takes the place of the object, which lets a free function be registered as
// an extension of Dial.
std::string Describe(Dial& dial, std::string prefix) {
    return prefix + std::to_string(dial.clicks);
}

void RegisterDial() {
    MemberRegistry::RegisterField("clicks", &Dial::clicks);
    // The template arguments are needed because &Dial::Turn names two functions; the result and
    // parameter types pick one of them.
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
        // std::nullopt means that no types were given, which fits both overloads, so resolving in
        // the constructor fails.
        ReflectedMethod ambiguous("Dial", "Turn", std::nullopt, dial);
        FAIL() << "no exception";
    } catch (const ReflectionException& error) {
        EXPECT_NE(std::string(error.what()).find("ambiguous"), std::string::npos);
    }
    ReflectedMethod byInt("Dial", "Turn", kInt, dial);
    EXPECT_EQ(byInt.InvokeAs<int>({3}), 3);
    EXPECT_EQ(byInt.GetReturnType(), MemberValueIndex<int>());
    // The int overload has left clicks at 3, and the float one adds its argument without storing
    // it: 3 + 0.5 = 3.5.
    ReflectedMethod byFloat("Dial", "Turn", kFloat, dial);
    EXPECT_FLOAT_EQ(byFloat.InvokeAs<float>({0.5f}), 3.5f);
    // An empty list is not the same as std::nullopt: it asks for a Turn without parameters, and
    // there is none.
    EXPECT_THROW(ReflectedMethod("Dial", "Turn", ParameterTypes{}, dial), ReflectionException);
}

TEST_F(ReflectedMemberTest, ArgumentsMustMatchTheParameters) {
    ReflectedMethod turn("Dial", "Turn", kInt, dial);
    EXPECT_THROW(turn.Invoke({2.0f}), engine::InvalidCastException);
    EXPECT_THROW(turn.Invoke({}), engine::ArgumentException);
    // A count still at 0 shows that neither call reached the method; a 2.0f converted to int would
    // have left 2.
    EXPECT_EQ(dial->clicks, 0);
}

TEST_F(ReflectedMemberTest, ExtensionsReceiveTheirTargetFirst) {
    dial->clicks = 4;
    ReflectedMethod describe("Dial", "Describe", std::nullopt, dial);
    EXPECT_TRUE(describe.IsExtension());
    // The caller passes only the prefix; the handle supplies the dial, whose 4 clicks end the
    // text.
    EXPECT_EQ(describe.InvokeAs<std::string>({std::string("at ")}), "at 4");
}

TEST_F(ReflectedMemberTest, AMemberIsAVariableFirstAndAMethodOtherwise) {
    dial->clicks = 2;
    ReflectedMember clicks("Dial", "clicks", std::nullopt, dial);
    EXPECT_EQ(clicks.GetKind(), MemberKind::Field);
    EXPECT_EQ(clicks.GetValueAs<int>(), 2);
    ReflectedMember reset("Dial", "Reset", std::nullopt, dial);
    EXPECT_EQ(reset.GetKind(), MemberKind::Method);
    // Getting the value of a method calls it. Reset returns nothing, hence the monostate, and
    // clicks falling from 2 to 0 proves that the call took place.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reset.GetValue()));
    EXPECT_EQ(dial->clicks, 0);
    EXPECT_EQ(reset.GetMemberType(), 0u);
    EXPECT_THROW(ReflectedMember("Dial", "Spin", std::nullopt, dial), ReflectionException);
}

TEST_F(ReflectedMemberTest, ParameterTypesTakePartInEquality) {
    // Without a target nothing is resolved, so even the ambiguous Turn can be held and compared.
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

TEST_F(ReflectedMemberTest, TypesAreFoundByNameAsValuesOrRegisteredClasses) {
    struct Case {
        const char* name;
        const std::type_info* type;
    };
    for (const Case& c : {Case{"float", &typeid(float)}, Case{"bool", &typeid(bool)},
                          Case{"Vector3", &typeid(engine::Vector3)},
                          Case{"string", &typeid(std::string)}, Case{"Dial", &typeid(Dial)},
                          Case{"timecontrol::(anonymous namespace)::Dial", &typeid(Dial)}}) {
        EXPECT_EQ(ReflectionUtility::TypeFromName(c.name), *c.type) << c.name;
    }
    EXPECT_EQ(ReflectionUtility::ValueIndexOf(typeid(float)), MemberValueIndex<float>());
    // A registered class has a type but no value index, since a MemberValue cannot hold it.
    EXPECT_EQ(ReflectionUtility::ValueIndexOf(typeid(Dial)), std::nullopt);
    // "Di" is the start of a registered name and must not match it.
    for (const char* unknown : {"Sprocket", "", "no value", "Di"}) {
        try {
            ReflectionUtility::TypeFromName(unknown);
            ADD_FAILURE() << "found '" << unknown << "'";
        } catch (const ReflectionException& error) {
            EXPECT_NE(std::string(error.what()).find(unknown), std::string::npos);
        }
    }
}

TEST_F(ReflectedMemberTest, ParameterTypesByNameRoundTripAndPickTheOverload) {
    ReflectedMethod turn("Dial", "Turn");
    turn.SetTarget(dial);
    EXPECT_EQ(turn.GetParameterTypeNames(), std::nullopt);
    turn.SetParameterTypeNames(std::vector<std::string>{"float"});
    EXPECT_EQ(turn.GetParameterTypes(), kFloat);
    EXPECT_EQ(turn.GetParameterTypeNames(), std::vector<std::string>{"float"});
    // No int overload has run yet, so clicks is 0 and the result is the bare fraction.
    EXPECT_FLOAT_EQ(turn.InvokeAs<float>({0.5f}), 0.5f);

    // A class is no parameter and an unknown name no type: the types stay as they were.
    EXPECT_THROW(turn.SetParameterTypeNames(std::vector<std::string>{"int", "Dial"}),
                 ReflectionException);
    EXPECT_THROW(turn.SetParameterTypeNames(std::vector<std::string>{"Sprocket"}),
                 ReflectionException);
    // In the first refused list "int" is valid and only "Dial" is not, so names applied one by one
    // would have left a partial change here.
    EXPECT_EQ(turn.GetParameterTypes(), kFloat);

    turn.SetParameterTypeNames(std::vector<std::string>{"int"});
    // New types discard the method found before; the next invocation looks it up again and reaches
    // the int overload, 0 + 2 = 2.
    EXPECT_FALSE(turn.IsReflected());
    EXPECT_EQ(turn.InvokeAs<int>({2}), 2);
    turn.SetParameterTypeNames(std::nullopt);
    EXPECT_THROW(turn.Reflect(), ReflectionException);  // both overloads: ambiguous
}

enum class Layers : std::uint8_t { None = 0, Ground = 1, Water = 2, Both = 3 };

TEST(ReflectionUtilityTest, FlagsShareABitAsSixtyFourBitIntegers) {
    EXPECT_TRUE(ReflectionUtility::HasFlag(0b0101, 0b0100));
    EXPECT_FALSE(ReflectionUtility::HasFlag(0b0101, 0b0010));
    // The test is whether the two values share a bit, so a zero flag is contained in nothing, not
    // even in zero.
    EXPECT_FALSE(ReflectionUtility::HasFlag(0, 0));
    EXPECT_TRUE(ReflectionUtility::HasFlag(Layers::Both, Layers::Water));
    EXPECT_FALSE(ReflectionUtility::HasFlag(Layers::Ground, Layers::Water));
    EXPECT_FALSE(ReflectionUtility::HasFlag(Layers::Both, Layers::None));
    // A negative value is sign-extended; an unsigned one is not.
    EXPECT_TRUE(ReflectionUtility::HasFlag(-1, std::int64_t{1} << 40));
    // As an unsigned 32-bit value this widens with zeros and bit 40 stays clear, whereas the int
    // -1 above widens to 64 set bits.
    EXPECT_FALSE(ReflectionUtility::HasFlag(0xFFFFFFFFu, std::int64_t{1} << 40));
    EXPECT_TRUE(ReflectionUtility::HasFlag(std::uint64_t{1} << 63, std::int64_t{-1}));
}

}  // namespace
}  // namespace timecontrol
