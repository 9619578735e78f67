/*
 * Checks that handles and lookups agree with which objects exist and which are active. Handles
 * must read null once their object is freed, and type lookups must return matches in creation
 * order however objects are switched, moved or destroyed in between. Base, Derived and Other tell
 * exact matches from subclass matches. The tests named ObjectHandleTest and ObjectNoRuntimeTest
 * don't use the fixture, because they need to control when a runtime exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/testing/HeadlessRuntime.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

struct Base : MonoBehaviour {
    int value = 0;
};
struct Derived : Base {};
struct Other : MonoBehaviour {};
// An interface a component may implement besides its engine base.
struct Marker {
    virtual ~Marker() = default;
};
// Has two polymorphic bases, so its Marker part lies at a different address from its MonoBehaviour
// part.
struct Marked : MonoBehaviour, Marker {};

using ObjectQueryTest = EngineTest;

TEST_F(ObjectQueryTest, HandleReadsNullOnceTheObjectIsFreedEvenWhenItsSlotIsReused) {
    GameObject* first = GameObject::Create("first");
    Handle<GameObject> handle(first);
    // The transform goes with its object, so its handle must turn null as well.
    Handle<Transform> transform(&first->transform());
    EXPECT_EQ(handle.Get(), first);
    Object::DestroyImmediate(first);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(transform);
    EXPECT_TRUE(handle == nullptr);
    // The freed slot goes to the next object; the old handle must not name it.
    GameObject* second = GameObject::Create("second");
    // The same index proves that the slot was reused, so a handle has to tell its object from a
    // later one by more than the index.
    EXPECT_EQ(second->handleId().index, handle.id().index);
    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->name(), NullReferenceException);
}

TEST(ObjectHandleTest, HandleFromAnEarlierRuntimeReadsNull) {
    // Declared outside the block so that it outlives the runtime that made its object.
    Handle<GameObject> kept;
    {
        HeadlessRuntime first;
        kept = GameObject::Create("kept");
        EXPECT_TRUE(kept);
    }
    HeadlessRuntime second;
    // Gives the second runtime a live object that the old handle could be mistaken for.
    GameObject::Create("fresh");
    EXPECT_FALSE(kept);
}

TEST(ObjectHandleTest, RuntimeShutdownFreesEveryObject) {
    // Compared with the count at the start and not with zero, so objects that exist for other
    // reasons don't matter.
    const int before = ObjectRegistry::LiveCount();
    {
        HeadlessRuntime engine;
        GameObject* parent = GameObject::Create("parent");
        GameObject::Create("child")->transform().SetParent(&parent->transform());
        parent->AddComponent<Derived>();
        // Surviving scene loads must not let an object survive the runtime, nor keep its child
        // alive.
        Object::DontDestroyOnLoad(parent);
        engine.StepFrames(1);
    }
    EXPECT_EQ(ObjectRegistry::LiveCount(), before);
}

TEST_F(ObjectQueryTest, GetComponentMatchesSubclassesInComponentOrder) {
    GameObject* object = GameObject::Create("object");
    object->AddComponent<Other>();
    auto* derived = object->AddComponent<Derived>();
    auto* base = object->AddComponent<Base>();
    auto* marked = object->AddComponent<Marked>();
    // Derived was added before base and counts as a Base, so it is the first match.
    EXPECT_EQ(object->GetComponent<Base>(), derived);
    EXPECT_EQ(object->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
    // The lookup must return the Marker part of the component, not just the component's address
    // under another type.
    EXPECT_EQ(object->GetComponent<Marker>(), static_cast<Marker*>(marked));
    EXPECT_EQ(object->GetComponent<Transform>(), &object->transform());
    // Index 0 is the Transform that the object has from the start, so the first added component is
    // at 1.
    EXPECT_EQ(derived->GetComponent<Other>(), object->GetComponentAtIndex(1));
}

TEST_F(ObjectQueryTest, HierarchyLookupsSkipInactiveObjectsUnlessAsked) {
    // root (active) -> middle (inactive, Base) -> leaf (Derived)
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle");
    GameObject* leaf = GameObject::Create("leaf");
    middle->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&middle->transform());
    auto* middleBase = middle->AddComponent<Base>();
    auto* leafDerived = leaf->AddComponent<Derived>();
    // This also takes leaf out of the active hierarchy, although leaf's own flag stays on.
    middle->SetActive(false);

    struct Case {
        bool includeInactive;
        Base* inChildrenOfRoot;
        std::size_t allInChildrenOfRoot;
        Base* inParentOfLeaf;
    };
    // With inactive objects included, the search down from root meets middle before leaf. The
    // search up from leaf begins at leaf itself, so it finds leafDerived and not middleBase.
    const Case cases[] = {
        {false, nullptr, 0, nullptr},
        {true, middleBase, 2, leafDerived},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.includeInactive);
        EXPECT_EQ(root->GetComponentInChildren<Base>(c.includeInactive), c.inChildrenOfRoot);
        EXPECT_EQ(root->GetComponentsInChildren<Base>(c.includeInactive).size(),
                  c.allInChildrenOfRoot);
        EXPECT_EQ(leaf->GetComponentInParent<Base>(c.includeInactive), c.inParentOfLeaf);
    }
    middle->SetActive(true);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), middleBase);
    EXPECT_EQ(leaf->GetComponentInParent<Base>(), leafDerived);
}

TEST_F(ObjectQueryTest, FindObjectOfTypeReturnsActiveMatchesInCreationOrder) {
    GameObject* hidden = GameObject::Create("hidden");
    auto* hiddenDerived = hidden->AddComponent<Derived>();
    hidden->SetActive(false);
    GameObject* a = GameObject::Create("a");
    auto* firstBase = a->AddComponent<Base>();
    GameObject* b = GameObject::Create("b");
    auto* laterDerived = b->AddComponent<Derived>();
    GameObject::Create("c")->AddComponent<Other>();

    // The hidden one is older but inactive, so the first active match wins; with true below, the
    // oldest comes first again.
    EXPECT_EQ(Object::FindObjectOfType<Base>(), firstBase);
    EXPECT_EQ(Object::FindObjectOfType<Derived>(), laterDerived);
    EXPECT_EQ(Object::FindObjectOfType<Derived>(true), hiddenDerived);
    EXPECT_EQ(Object::FindObjectsOfType<Base>(), (std::vector<Base*>{firstBase, laterDerived}));
    EXPECT_EQ(Object::FindObjectsOfType<Base>(true),
              (std::vector<Base*>{hiddenDerived, firstBase, laterDerived}));
    EXPECT_EQ(Object::FindObjectOfType<Marked>(), nullptr);

    Object::DestroyImmediate(a);
    EXPECT_EQ(Object::FindObjectOfType<Base>(), laterDerived);
    // Reactivation puts the object back in its place by creation, ahead of b, and not at the end.
    hidden->SetActive(true);
    EXPECT_EQ(Object::FindObjectOfType<Base>(), hiddenDerived);
    // Disabled components of active objects still count.
    hiddenDerived->SetEnabled(false);
    EXPECT_EQ(Object::FindObjectOfType<Base>(), hiddenDerived);
}

TEST_F(ObjectQueryTest, FindObjectOfTypeStaysRightAcrossManyRemovals) {
    std::vector<Handle<GameObject>> objects;
    for (int i = 0; i < 200; ++i) {
        GameObject* object = GameObject::Create(std::string("o").append(std::to_string(i)));
        object->AddComponent<Base>()->value = i;
        objects.emplace_back(object);
    }
    // Remove all but every 50th, from the front, so the bucket compacts on the way.
    for (int i = 0; i < 200; ++i) {
        // Spares 49, 99, 149 and 199, where the remainder is 49, and destroys the other 196.
        if (i % 50 != 49) Object::DestroyImmediate(objects[static_cast<std::size_t>(i)].Get());
    }
    std::vector<int> left;
    for (Base* base : Object::FindObjectsOfType<Base>())
        left.push_back(base->value);
    EXPECT_EQ(left, (std::vector<int>{49, 99, 149, 199}));
    EXPECT_EQ(Object::FindObjectOfType<Base>()->value, 49);
}

TEST_F(ObjectQueryTest, FindObjectOfTypeKeepsCreationOrderAsObjectsSwitchOnAndOff) {
    // A pool: 100 objects, switched off and on in an order unlike their creation order, some
    // through their parent, with destroys in between.
    GameObject* holder = GameObject::Create("holder");
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        GameObject* object = GameObject::Create(std::string("o").append(std::to_string(i)));
        // Every third object, 0, 3, 6 up to 99, is a Derived; all of them match a search for Base.
        Base* base = i % 3 == 0 ? object->AddComponent<Derived>() : object->AddComponent<Base>();
        base->value = i;
        objects.push_back(object);
    }
    const auto values = [](bool includeInactive) {
        std::vector<int> out;
        for (Base* base : Object::FindObjectsOfType<Base>(includeInactive))
            out.push_back(base->value);
        return out;
    };
    const auto range = [](std::initializer_list<int> picks) { return std::vector<int>(picks); };
    // 37 and 98 have no common factor, so i * 37 % 98 hits each index from 0 to 97 once in a
    // scattered order: 0, 37, 74, 13 and so on. Only 98 and 99 stay active.
    for (int i = 0; i < 98; ++i)
        objects[static_cast<std::size_t>((i * 37) % 98)]->SetActive(false);
    EXPECT_EQ(values(false), range({98, 99}));
    EXPECT_EQ(Object::FindObjectOfType<Base>()->value, 98);
    // 98 is not a multiple of 3 and so is a plain Base; 99 is the one active Derived.
    EXPECT_EQ(Object::FindObjectOfType<Derived>()->value, 99);
    EXPECT_EQ(Object::FindObjectOfType<Base>(true)->value, 0);
    const std::vector<int> all = values(true);
    EXPECT_EQ(all.size(), 100u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    // Switched on out of order on purpose, while the results must still come sorted by creation.
    // Of these, 3 and 93 are Derived.
    for (int i : {50, 7, 93, 3})
        objects[static_cast<std::size_t>(i)]->SetActive(true);
    EXPECT_EQ(values(false), range({3, 7, 50, 93, 98, 99}));
    EXPECT_EQ(Object::FindObjectOfType<Base>()->value, 3);
    EXPECT_EQ(Object::FindObjectOfType<Derived>()->value, 3);

    // Under an inactive parent, an active object counts as inactive, and back.
    holder->SetActive(false);
    // Object 3 keeps its own flag but drops out of the active matches by moving under the inactive
    // holder, which leaves 7 as the first.
    objects[3]->transform().SetParent(&holder->transform());
    EXPECT_EQ(Object::FindObjectOfType<Base>()->value, 7);
    Object::DestroyImmediate(objects[7]);
    EXPECT_EQ(Object::FindObjectOfType<Base>()->value, 50);
    // With 3 hidden, the next active multiple of 3 is 93, since 50 is a plain Base.
    EXPECT_EQ(Object::FindObjectOfType<Derived>()->value, 93);
    holder->SetActive(true);
    EXPECT_EQ(values(false), range({3, 50, 93, 98, 99}));
    // One of the 100 was destroyed; the holder has no Base and doesn't count.
    EXPECT_EQ(values(true).size(), 99u);
    // A component added to an inactive object starts among the inactive ones.
    objects[0]->AddComponent<Other>();
    EXPECT_EQ(Object::FindObjectOfType<Other>(), nullptr);
    EXPECT_NE(Object::FindObjectOfType<Other>(true), nullptr);
}

TEST_F(ObjectQueryTest, GameObjectFindReturnsActiveObjectsByName) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("target");
    child->transform().SetParent(&parent->transform());
    EXPECT_EQ(GameObject::Find("target"), child);
    // The child's own flag stays on, but Find goes by the whole chain of parents.
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("target"), nullptr);
    EXPECT_EQ(GameObject::Find("missing"), nullptr);
}

TEST_F(ObjectQueryTest, MisuseRaisesTheEngineExceptionKinds) {
    GameObject* object = GameObject::Create("object");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&object->transform());
    // Layers run from 0 to 31, so these are the nearest values outside on each side; 31 is
    // accepted below.
    EXPECT_THROW(object->SetLayer(32), ArgumentOutOfRangeException);
    EXPECT_THROW(object->SetLayer(-1), ArgumentOutOfRangeException);
    // An object has exactly one Transform: a second can't be added, and the one it has can't be
    // destroyed on its own.
    EXPECT_THROW(object->AddComponent<Transform>(), InvalidOperationException);
    EXPECT_THROW(Object::Destroy(&object->transform()), InvalidOperationException);
    // The child already hangs below object, so this would close a loop in the hierarchy.
    EXPECT_THROW(object->transform().SetParent(&child->transform()), InvalidOperationException);
    // There is one child, at index 0, so 1 is just past the end.
    EXPECT_THROW(object->transform().GetChild(1), IndexOutOfRangeException);
    EXPECT_THROW(object->GetComponentAtIndex(5), IndexOutOfRangeException);
    object->SetLayer(31);
    EXPECT_EQ(object->layer(), 31);
}

// A plain TEST, because the EngineTest fixture would supply the runtime whose absence is being
// checked.
TEST(ObjectNoRuntimeTest, CreatingWithoutARuntimeRaisesInvalidOperation) {
    EXPECT_THROW(GameObject::Create("orphan"), InvalidOperationException);
}

}  // namespace
}  // namespace engine
