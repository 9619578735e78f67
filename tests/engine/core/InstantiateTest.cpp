/*
 * Builds prefabs from lambdas and instantiates them to pin down when Awake runs relative to
 * placement, to the end of the builder and to the return of Instantiate. Components note in Awake
 * what they see, and the tests compare those notes with what holds afterwards. A builder runs with
 * Awake held back, so it can set fields and children first; the tree then wakes before Instantiate
 * hands it over, even when the call is nested in another builder or an Awake.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

using InstantiateTest = EngineTest;

// Keeps the world position as it was during Awake, so a position that is only corrected afterwards
// shows up as a difference.
struct Marker : MonoBehaviour {
    Vector3 positionInAwake;
    void Awake() override { positionInAwake = transform().position(); }
};

// A prefab whose root sits at local (1, 0, 0).
Prefab OffsetPrefab() {
    return Prefab("Offset", [](GameObject& root) {
        root.transform().SetLocalPosition({1, 0, 0});
        root.AddComponent<Marker>();
    });
}

TEST_F(InstantiateTest, PlacementFollowsTheOverloadAndIsSetBeforeAwake) {
    GameObject* parentObject = GameObject::Create("parent");
    Transform* parent = &parentObject->transform();
    parent->SetLocalPosition({10, 0, 0});
    // The scale makes local and world placement give different numbers: local x 1 under this
    // parent lands at 10 + 2 * 1 = 12, while a kept world position stays at 1.
    parent->SetLocalScale({2, 2, 2});
    const Prefab prefab = OffsetPrefab();

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can't capture; the prefab and the parent
        // come in as arguments.
        GameObject* (*make)(const Prefab&, Transform*);
        Vector3 world;
    };
    const Case cases[] = {
        {"no parent",
         [](const Prefab& p, Transform*) { return Object::Instantiate(p); },
         {1, 0, 0}},
        {"local under parent",
         [](const Prefab& p, Transform* t) { return Object::Instantiate(p, t); },
         {12, 0, 0}},
        {"world under parent",
         [](const Prefab& p, Transform* t) { return Object::Instantiate(p, t, true); },
         {1, 0, 0}},
        {"at a position",
         [](const Prefab& p, Transform* t) {
             // The given position is a world position even with a parent, and it replaces the
             // prefab root's own (1, 0, 0).
             return Object::Instantiate(p, Vector3(0, 5, 0), Quaternion::identity, t);
         },
         {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* instance = c.make(prefab, parent);
        ExpectNear(instance->transform().position(), c.world);
        ExpectNear(instance->GetComponent<Marker>()->positionInAwake, c.world);
        EXPECT_EQ(instance->name(), "Offset");
        Object::DestroyImmediate(instance);
    }
}

// The exception must reach the caller of Instantiate unchanged, and the half-built tree must be
// gone by then.
TEST_F(InstantiateTest, BuilderThatThrowsLeavesNothingBehind) {
    const Scene scene = SceneManager::GetActiveScene();
    const int roots = scene.rootCount();
    const Prefab broken("Broken", [](GameObject& root) {
        root.AddComponent<Marker>();
        // The child is attached before the throw, so the cleanup has to take a whole tree and not
        // just the root.
        GameObject::Create("child")->transform().SetParent(&root.transform());
        throw InvalidOperationException("builder failed");
    });
    EXPECT_THROW(Object::Instantiate(broken), InvalidOperationException);
    EXPECT_EQ(scene.rootCount(), roots);
    // Passing true includes inactive objects, so a leftover that never woke would be found as
    // well.
    EXPECT_EQ(Object::FindObjectOfType<Marker>(true), nullptr);
    // The engine is still usable: the next instantiation wakes normally.
    GameObject* fine = Object::Instantiate(OffsetPrefab());
    ExpectNear(fine->GetComponent<Marker>()->positionInAwake, {1, 0, 0});
}

TEST_F(InstantiateTest, NestedInstantiateInsideABuilderWakesTheInnerTreeFirst) {
    std::vector<std::string> order;
    struct Named : MonoBehaviour {
        std::vector<std::string>* order = nullptr;
        std::string label;
        void Awake() override {
            // Both fields are set after AddComponent, which works because Awake waits for the
            // builder to end; were it to run early, order would still be null and the entry would
            // be missing.
            if (order != nullptr) order->push_back(label);
        }
    };
    const Prefab inner("Inner", [&](GameObject& root) {
        auto* named = root.AddComponent<Named>();
        named->order = &order;
        named->label = "inner";
    });
    const Prefab outer("Outer", [&](GameObject& root) {
        auto* named = root.AddComponent<Named>();
        named->order = &order;
        named->label = "outer";
        // The inner tree wakes inside this call although the outer build is still open; the outer
        // root's own Awake waits until this lambda has ended.
        Object::Instantiate(inner, &root.transform());
        order.push_back("inner returned");
    });
    GameObject* instance = Object::Instantiate(outer);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "inner returned", "outer"}));
    EXPECT_NE(instance->transform().Find("Inner"), nullptr);
}

// A tree whose root's Awake adds a component and instantiates a small prefab under itself:
// everything in it must have woken by the time Instantiate returns, wherever it is called.
struct Woken : MonoBehaviour {
    bool woke = false;
    void Awake() override { woke = true; }
};

Prefab LeafPrefab() {
    return Prefab("Leaf", [](GameObject& root) { root.AddComponent<Woken>(); });
}

// Adds two Woken components while the tree is already waking: one on its own object and one on a
// Leaf child. With the one the builder puts on "child", that makes the three that
// InstantiateAndCheck expects.
struct Grower : MonoBehaviour {
    void Awake() override {
        gameObject().AddComponent<Woken>();
        Object::Instantiate(LeafPrefab(), &transform());
    }
};

Prefab GrowingPrefab() {
    return Prefab("Growing", [](GameObject& root) {
        root.AddComponent<Grower>();
        GameObject* child = GameObject::Create("child");
        child->transform().SetParent(&root.transform(), false);
        child->AddComponent<Woken>();
    });
}

// Instantiate the growing prefab and return "woke" when all three of its Woken components have.
std::string InstantiateAndCheck() {
    GameObject* instance = Object::Instantiate(GrowingPrefab());
    // Inactive objects are included, so a component that never woke is still counted in the total.
    const auto woken = instance->GetComponentsInChildren<Woken>(true);
    int awake = 0;
    for (const Woken* component : woken)
        awake += component->woke ? 1 : 0;
    // Both numbers matter: if a component were never created the text would read "2 of 2 woke",
    // which fails the comparison too.
    return std::to_string(awake) + " of " + std::to_string(woken.size()) + " woke";
}

// The target is static because AddComponent on an active object runs Awake before it returns,
// leaving no moment to set a field on the instance. Awake writes through next without a null
// check, so a case must set it first.
struct CheckerInAwake : MonoBehaviour {
    static std::string* next;
    void Awake() override { *next = InstantiateAndCheck(); }
};
std::string* CheckerInAwake::next = nullptr;

TEST_F(InstantiateTest, InstantiateReturnsWithTheWholeNewTreeAwakeWhereverItIsCalled) {
    struct Case {
        const char* where;
        // The cases capture nothing, so the fixture's frame stepping and the place for the result
        // are handed in.
        void (*run)(const std::function<void()>& stepFrame, std::string& result);
    };
    const Case cases[] = {
        {"at top level",
         [](const std::function<void()>&, std::string& result) { result = InstantiateAndCheck(); }},
        {"inside a prefab builder",
         [](const std::function<void()>&, std::string& result) {
             // The check runs while the outer builder is still open, so the inner tree can't wait
             // for the outer one to wake.
             Object::Instantiate(
                 Prefab("Outer", [&result](GameObject&) { result = InstantiateAndCheck(); }));
         }},
        {"inside a scene builder",
         [](const std::function<void()>& stepFrame, std::string& result) {
             SceneManager::RegisterScene("Growing scene",
                                         [&result](Scene) { result = InstantiateAndCheck(); });
             // The load is asynchronous: the scene builder runs during the frame stepped next. The
             // scene is unregistered only after that, which also drops the builder holding a
             // reference to this case's result.
             SceneManager::LoadSceneAsync("Growing scene", LoadSceneMode::Additive);
             stepFrame();
             SceneManager::UnregisterScene("Growing scene");
         }},
        {"inside an Awake",
         [](const std::function<void()>&, std::string& result) {
             CheckerInAwake::next = &result;
             GameObject::Create("checker")->AddComponent<CheckerInAwake>();
         }},
        {"inside an Awake run when a prefab build closes",
         [](const std::function<void()>&, std::string& result) {
             CheckerInAwake::next = &result;
             Object::Instantiate(
                 Prefab("Checker", [](GameObject& root) { root.AddComponent<CheckerInAwake>(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A case that never reaches its check keeps this text and fails.
        std::string result = "not run";
        c.run([this] { StepFrames(1); }, result);
        EXPECT_EQ(result, "3 of 3 woke");
    }
}

}  // namespace
}  // namespace engine
