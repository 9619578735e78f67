#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

using InstantiateTest = EngineTest;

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
    parent->SetLocalScale({2, 2, 2});
    const Prefab prefab = OffsetPrefab();

    struct Case {
        const char* what;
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

TEST_F(InstantiateTest, BuilderThatThrowsLeavesNothingBehind) {
    const Scene scene = SceneManager::GetActiveScene();
    const int roots = scene.rootCount();
    const Prefab broken("Broken", [](GameObject& root) {
        root.AddComponent<Marker>();
        GameObject::Create("child")->transform().SetParent(&root.transform());
        throw InvalidOperationException("builder failed");
    });
    EXPECT_THROW(Object::Instantiate(broken), InvalidOperationException);
    EXPECT_EQ(scene.rootCount(), roots);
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
        Object::Instantiate(inner, &root.transform());
        order.push_back("inner returned");
    });
    GameObject* instance = Object::Instantiate(outer);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "inner returned", "outer"}));
    EXPECT_NE(instance->transform().Find("Inner"), nullptr);
}

}  // namespace
}  // namespace engine
