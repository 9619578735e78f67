/*
 * Exercises the registry that maps keys to global clocks: lookup, adding, removing, and the errors
 * for bad keys. The registry is a single instance, built from a registered prefab at first access,
 * and it stays alive when scenes change. The prefab tests therefore start a fresh runtime and
 * alter the registration before they first ask for the instance. They register the normal content
 * again before they end.
 */
#include "timecontrol/clocks/Timekeeper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/resource/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Exceptions.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/TimeControlException.h"

namespace timecontrol {
namespace {

using TimekeeperTest = TimeControlTest;

TEST_F(TimekeeperTest, TheFourGlobalClocksAreRegisteredByKey) {
    for (std::string_view key : {BaseClockKey, WorldClockKey, PlayerClockKey, OverlayClockKey}) {
        ASSERT_TRUE(keeper().HasClock(key)) << key;
        GlobalClock* found = keeper().GetClock(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetKey(), key);
        // The clocks are components of the timekeeper's own object. This compares addresses, so an
        // equal but separate object would not do.
        EXPECT_EQ(&found->gameObject(), &keeper().gameObject());
        EXPECT_FLOAT_EQ(found->GetTimeScale(), 1.0f);
    }
    EXPECT_EQ(keeper().GetClocks().size(), 4u);
    EXPECT_EQ(Timekeeper::Instance(), &keeper());
}

TEST_F(TimekeeperTest, TheTimekeeperAndItsClockScalesSurviveASceneLoad) {
    engine::SceneManager::RegisterScene("timekeeper-next", [](engine::Scene) {});
    // Held through a handle because the timeline is destroyed with its scene. The handle then
    // yields null, where a raw pointer would dangle.
    const engine::Handle<Timeline> timeline = MakeTimeline();
    keeper().GetClock(WorldClockKey)->LerpTimeScale(0.5f, 0.0f);
    StepFrames(2);
    engine::SceneManager::LoadSceneAsync("timekeeper-next");
    // The load is asynchronous, so the new scene becomes active only after some frames have run.
    StepFrames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "timekeeper-next");
    EXPECT_EQ(Timekeeper::Instance(), &keeper());
    EXPECT_FLOAT_EQ(keeper().GetClock(WorldClockKey)->GetTimeScale(), 0.5f);
    // The scene's timeline went with its scene and left the clock it followed.
    EXPECT_EQ(timeline.Get(), nullptr);
    EXPECT_EQ(keeper().GetClock(WorldClockKey)->timelineCount(), 0);
}

TEST_F(TimekeeperTest, UnknownEmptyAndDuplicateKeysRaise) {
    // A plain EXPECT_THROW would not look at the message, and the message must name the key that
    // was not found.
    try {
        keeper().GetClock("Missing");
        FAIL() << "no exception";
    } catch (const TimeControlException& error) {
        EXPECT_NE(std::string(error.what()).find("Missing"), std::string::npos);
    }
    EXPECT_THROW(keeper().RemoveClock("Missing"), TimeControlException);
    EXPECT_THROW(keeper().AddClock(std::string(WorldClockKey)), TimeControlException);
    // An empty key counts as a bad argument and raises another exception type than a key that is
    // merely unknown or already taken.
    EXPECT_THROW(keeper().HasClock(""), engine::ArgumentNullException);
    EXPECT_THROW(keeper().AddClock(""), engine::ArgumentNullException);
    // None of the failed calls above may leave a trace, so the four original clocks are still the
    // whole table.
    EXPECT_EQ(keeper().GetClocks().size(), 4u);
}

TEST_F(TimekeeperTest, RemovedClockKeepsRunningAndItsKeyCanBeAddedAgain) {
    GlobalClock* world = keeper().GetClock(WorldClockKey);
    // Removing only takes the key out of the table. The component stays on the object and goes on
    // counting time, so a pointer to it remains valid.
    keeper().RemoveClock(WorldClockKey);
    EXPECT_FALSE(keeper().HasClock(WorldClockKey));
    const float before = world->GetTime();
    StepFrames(3);
    EXPECT_GT(world->GetTime(), before);
    GlobalClock* second = keeper().AddClock(std::string(WorldClockKey));
    EXPECT_NE(second, world);
    EXPECT_EQ(keeper().GetClock(WorldClockKey), second);
    // Four original clocks plus the new one: the removed clock is still a component, although the
    // table no longer lists it.
    EXPECT_EQ(keeper().GetComponents<GlobalClock>().size(), 5u);
}

TEST(TimekeeperPrefabTest, DuplicateKeysOnThePrefabRegisterTheClocksBeforeTheDuplicate) {
    engine::HeadlessRuntime fresh;
    // The prefab has to be replaced before the first call to Instance, since that call builds the
    // timekeeper from whatever is registered then.
    engine::Resources::RegisterPrefab(std::string(Timekeeper::PrefabPath),
                                      [](engine::GameObject& root) {
                                          root.AddComponent<GlobalClock>()->SetKey("A");
                                          root.AddComponent<GlobalClock>()->SetKey("A");
                                          root.AddComponent<GlobalClock>()->SetKey("B");
                                          root.AddComponent<Timekeeper>();
                                      });
    engine::LogCapture log;
    Timekeeper* duplicate = Timekeeper::Instance();
    // Registration goes through the clocks in order and stops at the first repeated key. The first
    // A is in, the second A raises, and B is never reached.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "'A'"), 1);
    EXPECT_TRUE(duplicate->HasClock("A"));
    EXPECT_FALSE(duplicate->HasClock("B"));
    // Puts the regular prefab back in place of the one with duplicate keys.
    RegisterTimeControlContent();
}

TEST(TimekeeperPrefabTest, MissingPrefabRaisesOnFirstAccess) {
    engine::HeadlessRuntime fresh;
    engine::Resources::Unregister(std::string(Timekeeper::PrefabPath));
    // A failed first access is not remembered: once the prefab is registered again, the next call
    // builds the instance normally.
    EXPECT_THROW(Timekeeper::Instance(), engine::EngineException);
    RegisterTimeControlContent();
    EXPECT_NE(Timekeeper::Instance(), nullptr);
}

TEST(TimeScaleKindTest, ClassifiesEveryRange) {
    // Exactly 0 and exactly 1 are kinds of their own between the open ranges. NaN compares false
    // with any bound and so lies in no range, and the table fixes its kind as Accelerated.
    const std::pair<float, TimeScaleKind> cases[] = {
        {-0.5f, TimeScaleKind::Rewinding},
        {0.0f, TimeScaleKind::Paused},
        {0.5f, TimeScaleKind::Slowed},
        {1.0f, TimeScaleKind::Normal},
        {1.5f, TimeScaleKind::Accelerated},
        {std::numeric_limits<float>::quiet_NaN(), TimeScaleKind::Accelerated},
    };
    for (const auto& [scale, kind] : cases)
        EXPECT_EQ(Timekeeper::GetTimeScaleKind(scale), kind) << scale;
}

}  // namespace
}  // namespace timecontrol
