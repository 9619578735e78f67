/*
 * Exercises two component singletons: one finds its instance by a search when none is registered
 * and logs an error when a second one wakes, the other registers on wake and can be hidden by
 * static flags. The tests vary how a registration begins, by Awake or by an earlier look-up, and
 * how it ends, by OnDestroy or by the instance simply being gone. The error count shows whether a
 * wake was taken for a duplicate.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/util/Debug.h"
#include "framework/core/GuardedSingleton.h"
#include "framework/core/SingletonBehaviour.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

class Jukebox : public SingletonBehaviour<Jukebox> {};
// Inherits the base already bound to Jukebox, so it shares that one registration and has none of
// its own.
class LoudJukebox : public Jukebox {};

// Looks the jukebox up from its own Awake, before the jukebox beside it has woken.
class EarlyCaller : public engine::MonoBehaviour {
  public:
    void Awake() override { seen = Jukebox::Instance(); }
    Jukebox* seen = nullptr;
};

// Looks the jukebox up from its own Awake, before the jukebox beside it has woken, and destroys
// it there.
class JukeboxBreaker : public engine::MonoBehaviour {
  public:
    // The look-up registers the jukebox, and the immediate destroy removes it within the same
    // call, so its own Awake is never reached. The flag is set last and thus proves that the whole
    // sequence took place.
    void Awake() override {
        Jukebox* jukebox = Jukebox::Instance();
        if (jukebox == nullptr) return;
        engine::Object::DestroyImmediate(jukebox);
        broke = true;
    }
    bool broke = false;
};

// The flags and Guard are reached through this derived class, which opens them to the test.
class Vault : public GuardedSingleton<Vault> {
  public:
    static void SetGuards(bool a, bool b, bool d) {
        guardA = a;
        guardB = b;
        guardD = d;
    }
    static void RunGuard() { Guard(); }
    static bool GuardA() { return guardA; }
};

using SingletonTest = engine::EngineTest;

Jukebox* NewJukebox(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<Jukebox>();
}

TEST_F(SingletonTest, ASecondInstanceLogsOneErrorAndReplacesTheFirst) {
    engine::LogCapture log;
    Jukebox* first = NewJukebox("first");
    Jukebox* second = NewJukebox("second");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // The message carries the full type name, so this text changes if the class moves to another
    // namespace.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "orvo::(anonymous namespace)::Jukebox"));
    EXPECT_EQ(Jukebox::Instance(), second);
    // Destroying either instance clears the registration; the next look-up finds the other.
    engine::Object::Destroy(&first->gameObject());
    // Destroy is deferred: the object goes only as the frame is processed, so a step has to come
    // before the look-up.
    StepFrames(1);
    EXPECT_EQ(Jukebox::Instance(), second);
    engine::Object::Destroy(&second->gameObject());
    StepFrames(1);
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_FALSE(Jukebox::Exists());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(SingletonTest, AnInstanceRegisteredByALookUpBeforeItWokeIsNoDuplicate) {
    engine::LogCapture log;
    const engine::Prefab prefab("Jukebox with caller", [](engine::GameObject& root) {
        // The order matters: components wake in the order they were added, so the caller wakes
        // first. The jukebox is nevertheless on the object by then, because Instantiate builds the
        // whole object before waking it, and the search can find it.
        root.AddComponent<EarlyCaller>();
        root.AddComponent<Jukebox>();
    });
    engine::GameObject* object = engine::Object::Instantiate(prefab);
    Jukebox* jukebox = object->GetComponent<Jukebox>();
    EXPECT_EQ(object->GetComponent<EarlyCaller>()->seen, jukebox);
    EXPECT_EQ(Jukebox::Instance(), jukebox);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SingletonTest, ADestroyedRegistrationIsNoDuplicate) {
    engine::LogCapture log;
    // Destroyed after it woke: its OnDestroy clears the registration.
    Jukebox* first = NewJukebox("first");
    EXPECT_EQ(Jukebox::Instance(), first);
    engine::Object::DestroyImmediate(&first->gameObject());
    Jukebox* second = NewJukebox("second");
    EXPECT_EQ(Jukebox::Instance(), second);
    engine::Object::DestroyImmediate(&second->gameObject());

    // Registered by a look-up and destroyed before it woke: no OnDestroy runs, so only the
    // registration noticing that its instance is gone keeps the next one from counting twice.
    const engine::Prefab prefab("Jukebox destroyed unwoken", [](engine::GameObject& root) {
        // Added first for the same reason: it must wake while the jukebox is present but has not
        // woken.
        root.AddComponent<JukeboxBreaker>();
        root.AddComponent<Jukebox>();
    });
    engine::GameObject* breaker = engine::Object::Instantiate(prefab);
    // Without this check the test could pass although the jukebox was never registered and
    // destroyed early.
    ASSERT_TRUE(breaker->GetComponent<JukeboxBreaker>()->broke);
    EXPECT_EQ(breaker->GetComponent<Jukebox>(), nullptr);
    Jukebox* third = NewJukebox("third");
    EXPECT_EQ(Jukebox::Instance(), third);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SingletonTest, InstanceFindsSubclassesAndNeverCreates) {
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Jukebox>().empty());
    engine::GameObject* object = engine::GameObject::Create("loud");
    // Switched off before the component is added, so the jukebox can't register itself by waking,
    // and the null below also shows that the search skips it.
    object->SetActive(false);
    Jukebox* loud = object->AddComponent<LoudJukebox>();
    EXPECT_EQ(Jukebox::Instance(), nullptr);  // inactive objects are not searched
    object->SetActive(true);
    EXPECT_EQ(Jukebox::Instance(), loud);
}

TEST_F(SingletonTest, GuardedSingletonRegistersOnWakeAndGuardsHideIt) {
    Vault::SetGuards(false, false, false);
    EXPECT_FALSE(Vault::HasInstance());
    Vault* vault = engine::GameObject::Create("vault")->AddComponent<Vault>();
    EXPECT_TRUE(Vault::HasInstance());
    EXPECT_EQ(Vault::Instance(), vault);
    struct Case {
        bool a, b, d;
        bool hasInstance;
        bool guardAAfterGuard;
    };
    // The rows cover no flag and each flag alone. The first or third flag hides the instance and
    // the second does not; after Guard has run, the first flag is set if it or the second was.
    const Case cases[] = {
        {false, false, false, true, false},
        {true, false, false, false, true},
        {false, false, true, false, false},
        {false, true, false, true, true},
    };
    for (const Case& c : cases) {
        Vault::SetGuards(c.a, c.b, c.d);
        // Has to be read before RunGuard. In the last row Guard raises the first flag, which would
        // then hide the instance that is still expected to be visible here.
        EXPECT_EQ(Vault::HasInstance(), c.hasInstance);
        Vault::RunGuard();
        EXPECT_EQ(Vault::GuardA(), c.guardAAfterGuard);
    }
    // The flags are static and would otherwise carry the last row's values beyond this test.
    Vault::SetGuards(false, false, false);
}

}  // namespace
}  // namespace orvo
