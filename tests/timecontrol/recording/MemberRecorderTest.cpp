/*
 * Records and rewinds members that are found by name at run time. RegisterMembers puts fields and
 * getter/setter pairs into a registry, a ReflectedVariable resolves a name against a target object
 * and reads or writes the value, and a MemberRecorder takes snapshots of a list of such variables.
 * Members have to be registered before a variable with a target is built, because the lookup
 * happens in its constructor.
 */
#include "timecontrol/recording/MemberRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/resource/ScriptableObject.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {
namespace {

// A game component whose state a member recorder rewinds.
class Lamp : public engine::MonoBehaviour {
  public:
    // The types are mixed on purpose: float, double and vector values are blended on a rewind,
    // while the integer and the text are held.
    float brightness = 0.0f;
    double heat = 0.0;
    int switches = 0;
    std::string label;
    engine::Vector3 aim;
    // Dim has no storage of its own: it is computed from brightness, so a brightness of 0.25 reads
    // as a dim of 0.75 and writing dim changes brightness.
    float GetDim() const { return 1.0f - brightness; }
    void SetDim(float dim) { brightness = 1.0f - dim; }
};

// A data asset belongs to no game object, so it tests a target that has no components to search.
class Settings : public engine::ScriptableObject {
  public:
    float volume = 0.5f;
};

void RegisterMembers() {
    MemberRegistry::RegisterField("brightness", &Lamp::brightness);
    MemberRegistry::RegisterField("heat", &Lamp::heat);
    MemberRegistry::RegisterField("switches", &Lamp::switches);
    MemberRegistry::RegisterField("label", &Lamp::label);
    MemberRegistry::RegisterField("aim", &Lamp::aim);
    // There is no field to point at here, so the property is registered as a getter and a setter.
    MemberRegistry::RegisterProperty<Lamp, float>(
        "dim", [](const Lamp& lamp) { return lamp.GetDim(); },
        [](Lamp& lamp, float dim) { lamp.SetDim(dim); });
    MemberRegistry::RegisterField("volume", &Settings::volume);
    // Registered on the game object itself, which is where a lookup without a component name ends
    // up.
    MemberRegistry::RegisterProperty<engine::GameObject, int>(
        "layer", [](const engine::GameObject& object) { return object.layer(); },
        [](engine::GameObject& object, int layer) { object.SetLayer(layer); });
}

class MemberRecorderTest : public TimeControlTest {
  protected:
    void SetUp() override {
        TimeControlTest::SetUp();
        RegisterMembers();
        // The timeline comes first because a recorder needs one on its own object.
        timeline = MakeTimeline();
        lamp = timeline->gameObject().AddComponent<Lamp>();
        recorder = timeline->gameObject().AddComponent<MemberRecorder>();
    }

    Timeline* timeline = nullptr;
    Lamp* lamp = nullptr;
    MemberRecorder* recorder = nullptr;
};

TEST_F(MemberRecorderTest, RecordedMembersRewindInterpolatedOrHeld) {
    for (const char* name : {"brightness", "heat", "switches", "label", "aim"})
        recorder->GetMembers().emplace_back("Lamp", name, lamp);
    StepFrames(1);
    for (int frame = 0; frame < 100; ++frame) {
        // The time the timeline will have once the next frame has run, so each value matches the
        // time of the snapshot that may be taken in that frame.
        const float t = timeline->GetTime() + 0.02f;
        lamp->brightness = t;
        lamp->heat = 2.0 * t;
        lamp->switches = frame / 10;
        // The text changes every frame, so after the rewind it tells exactly which snapshot was
        // applied.
        lamp->label = "frame " + std::to_string(frame);
        lamp->aim = {t, -t, 0.0f};
        StepFrames(1);
    }
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    // Stops between the snapshots near 1.0 s and 1.5 s, so the blended members have to be
    // interpolated: at 1.25 s heat should be about 2.5.
    while (timeline->GetTime() > 1.25f)
        StepFrames(1);
    const float t = timeline->GetTime();
    EXPECT_NEAR(lamp->brightness, t, 0.01f);
    EXPECT_NEAR(lamp->heat, 2.0 * t, 0.02);
    EXPECT_NEAR(lamp->aim.y, -t, 0.01f);
    // Whole numbers and texts are not blended: the newer snapshot of the pair, taken near
    // 1.5 s (frame 74, after seven switches), holds.
    EXPECT_EQ(lamp->switches, 7);
    EXPECT_EQ(lamp->label, "frame 74");
}

struct LerpCase {
    MemberValue from;
    MemberValue to;
    float t;
    MemberValue expected;
};

TEST(MemberLerpTest, OnlyContinuousValuesAreInterpolated) {
    // The type of each literal picks the kind of value held, so 0.0f and 0.0 are separate cases. A
    // factor of 1.5 is clamped to 1 and gives 10. Integers, booleans, texts and pairs of different
    // kinds return the first value whatever the factor is.
    const LerpCase cases[] = {
        {0.0f, 10.0f, 0.25f, 2.5f},
        {0.0, 10.0, 0.25f, 2.5},
        {0.0f, 10.0f, 1.5f, 10.0f},
        {1, 5, 0.5f, 1},
        {true, false, 0.9f, true},
        {std::string("a"), std::string("b"), 0.5f, std::string("a")},
        {MemberValue{}, 3.0f, 0.5f, MemberValue{}},
        {engine::Vector2(0, 0), engine::Vector2(2, 4), 0.5f, engine::Vector2(1, 2)},
        {engine::Color(0, 0, 0, 0), engine::Color(1, 1, 1, 1), 0.5f,
         engine::Color(0.5f, 0.5f, 0.5f, 0.5f)},
    };
    for (const LerpCase& c : cases) {
        EXPECT_EQ(MemberRecorder::LerpValue(c.from, c.to, c.t), c.expected)
            << MemberValueTypeName(c.from) << " at " << c.t;
    }
}

TEST_F(MemberRecorderTest, AComponentTargetWithoutComponentNameReadsItsGameObject) {
    timeline->gameObject().SetLayer(3);
    // The target is a component but no component name is given, so the name is looked up on the
    // game object that owns the lamp.
    ReflectedVariable layer("layer", lamp);
    EXPECT_EQ(layer.GetReflectionTarget(), &timeline->gameObject());
    EXPECT_EQ(layer.GetValueAs<int>(), 3);
    layer.SetValue(5);
    EXPECT_EQ(timeline->gameObject().layer(), 5);
    EXPECT_EQ(layer.GetKind(), MemberKind::Property);
}

TEST_F(MemberRecorderTest, PropertiesAndDataAssetsAreReachable) {
    // With a component name, a game object serves as the target and its Lamp is searched for.
    ReflectedVariable dim("Lamp", "dim", &timeline->gameObject());
    lamp->brightness = 0.25f;
    EXPECT_FLOAT_EQ(dim.GetValueAs<float>(), 0.75f);
    dim.SetValue(0.5f);
    EXPECT_FLOAT_EQ(lamp->brightness, 0.5f);

    auto settings = engine::ScriptableObject::CreateInstance<Settings>();
    // The variable gets only a plain pointer, so settings has to stay alive while it is used.
    ReflectedVariable volume("volume", settings.get());
    EXPECT_FLOAT_EQ(volume.GetValueAs<float>(), 0.5f);
    EXPECT_EQ(volume.GetKind(), MemberKind::Field);
}

TEST_F(MemberRecorderTest, MissingPiecesFailWithTheirNames) {
    try {
        // A missing component is reported by the constructor, so reaching the next line means the
        // test has failed.
        ReflectedVariable missing("Heater", "heat", &timeline->gameObject());
        FAIL() << "no exception";
    } catch (const ReflectionException& error) {
        EXPECT_NE(std::string(error.what()).find("Heater"), std::string::npos);
    }
    EXPECT_THROW(ReflectedVariable("Lamp", "colour", lamp), ReflectionException);
    // Without a target there is nothing to look up yet, so construction succeeds and the first
    // read throws.
    ReflectedVariable unassigned("brightness");
    EXPECT_THROW(unassigned.GetValue(), ReflectionException);
    ReflectedVariable typed("Lamp", "switches", lamp);
    // Types have to match exactly: a float is not rounded into the integer member, nor is the
    // integer widened to a float on reading.
    EXPECT_THROW(typed.SetValue(1.5f), engine::InvalidCastException);
    EXPECT_THROW(typed.GetValueAs<float>(), engine::InvalidCastException);

    // Resolved while the lamp still exists, so the failure below comes from the read and not from
    // the lookup.
    ReflectedVariable dangling("Lamp", "brightness", lamp);
    engine::Object::Destroy(lamp);
    StepFrames(1);
    EXPECT_THROW(dangling.GetValue(), engine::NullReferenceException);
}

TEST_F(MemberRecorderTest, ChangingTheTargetLooksTheObjectUpAgainOnTheNextReflect) {
    engine::GameObject* other = engine::GameObject::Create("other");
    Lamp* otherLamp = other->AddComponent<Lamp>();
    otherLamp->brightness = 9.0f;
    lamp->brightness = 1.0f;
    ReflectedVariable member("Lamp", "brightness", lamp);
    // Only stores the new target and marks the variable as unresolved; the component found earlier
    // stays in use until Reflect().
    member.SetTarget(other);
    EXPECT_FALSE(member.IsTargeted());
    EXPECT_FLOAT_EQ(member.GetValueAs<float>(), 1.0f);  // still resolved against the old one
    member.Reflect();
    EXPECT_FLOAT_EQ(member.GetValueAs<float>(), 9.0f);
}

// No targets are given, so nothing is looked up and no registration is needed. The last variable
// names the same member as the first but has no component name, which is enough to make them
// differ.
TEST(ReflectedEqualityTest, EqualWhenTargetComponentAndNameAgree) {
    ReflectedVariable a("Lamp", "brightness");
    ReflectedVariable b("Lamp", "brightness");
    ReflectedVariable c("Lamp", "heat");
    ReflectedVariable d("brightness");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a == d);
}

}  // namespace
}  // namespace timecontrol
