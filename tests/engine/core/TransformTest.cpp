/*
 * Checks that transforms keep world values, parent links, sibling order and active state
 * consistent while the tree around them changes, and that RectTransform lays children out from
 * their anchors. The tests build small trees through Make, change one node and read another, so a
 * stale value or a broken link shows up as a wrong number. Transform results are mostly compared
 * through ExpectNear, because rotation arithmetic rounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

using TransformTest = EngineTest;

// Returns the transform the object has at this moment. Adding a RectTransform later replaces that
// component, so the reference must not be used after such a call. With a parent, the false
// argument keeps the local values, so the new node starts at the parent's origin; without one, the
// object is a root of the scene.
Transform& Make(const std::string& name, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name);
    if (parent != nullptr) object->transform().SetParent(parent, false);
    return object->transform();
}

TEST_F(TransformTest, WorldValuesAndConversionsFollowTheParentChain) {
    struct Case {
        const char* what;
        Vector3 parentPosition;
        float parentZDegrees;
        Vector3 parentScale;
        Vector3 childLocal;
        Vector3 childWorld;
        Vector3 childLossyScale;
        Vector3 childRight;  // TransformDirection: rotation only
        Vector3 vectorX;     // TransformVector(1,0,0): rotation and scale
    };
    // In "turned and scaled" the local (1,0,0) is scaled to (2,0,0), turned by 90 degrees to
    // (0,2,0), then moved by (1,1,0) to (1,3,0).
    const Case cases[] = {
        {"identity", {}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}, {1, 1, 1}, {1, 0, 0}, {1, 0, 0}},
        {"moved", {10, 0, 0}, 0, {1, 1, 1}, {1, 0, 0}, {11, 0, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 0}},
        {"turned", {0, 0, 5}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 5}, {1, 1, 1}, {0, 1, 0}, {0, 1, 0}},
        {"scaled", {}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}, {2, 3, 1}, {1, 0, 0}, {2, 0, 0}},
        {"turned and scaled",
         {1, 1, 0},
         90,
         {2, 2, 2},
         {1, 0, 0},
         {1, 3, 0},
         {2, 2, 2},
         {0, 1, 0},
         {0, 2, 0}},
        {"flattened", {}, 0, {0, 1, 1}, {4, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& parent = Make("parent");
        parent.SetLocalPosition(c.parentPosition);
        parent.SetLocalEulerAngles({0, 0, c.parentZDegrees});
        parent.SetLocalScale(c.parentScale);
        Transform& child = Make("child", &parent);
        child.SetLocalPosition(c.childLocal);

        ExpectNear(child.position(), c.childWorld);
        ExpectNear(parent.TransformPoint(c.childLocal), c.childWorld);
        ExpectNear(child.lossyScale(), c.childLossyScale);
        ExpectNear(child.right(), c.childRight);
        ExpectNear(parent.TransformDirection({1, 0, 0}), c.childRight);
        ExpectNear(parent.TransformVector({1, 0, 0}), c.vectorX);
        EXPECT_NEAR(child.eulerAngles().z, c.parentZDegrees, 1e-3f);
        // A zero x scale maps every x to 0, so in "flattened" the local x of 4 cannot be recovered
        // from the world point. Directions ignore scale, so their inverse is checked in that case
        // too.
        if (c.parentScale.x != 0.0f) {
            ExpectNear(parent.InverseTransformPoint(c.childWorld), c.childLocal);
            ExpectNear(parent.InverseTransformVector(c.vectorX), {1, 0, 0});
        }
        ExpectNear(parent.InverseTransformDirection(c.childRight), {1, 0, 0});
        // Writing the world position back gives the same local position.
        child.SetPosition(child.position());
        if (c.parentScale.x != 0.0f) ExpectNear(child.localPosition(), c.childLocal);
        Object::DestroyImmediate(&parent.gameObject());
    }
}

// The reads between the writes matter: each one can fill a cache that the next write has to
// invalidate. The turn by -90 degrees carries the leaf's offset (0,1,0) to (1,0,0), giving x = 5 +
// 1 = 6. Scaling the top by 3 stretches that offset but not the top's own position, giving 5 + 3 =
// 8.
TEST_F(TransformTest, CachedWorldValuesRefreshWhenAnAncestorMoves) {
    Transform& top = Make("top");
    Transform& middle = Make("middle", &top);
    Transform& leaf = Make("leaf", &middle);
    leaf.SetLocalPosition({0, 1, 0});
    ExpectNear(leaf.position(), {0, 1, 0});
    top.SetLocalPosition({5, 0, 0});
    ExpectNear(leaf.position(), {5, 1, 0});
    middle.SetLocalEulerAngles({0, 0, -90});
    ExpectNear(leaf.position(), {6, 0, 0});
    top.SetLocalScale({3, 3, 3});
    ExpectNear(leaf.position(), {8, 0, 0});
}

// Keeping the world placement makes the local position (0 - 10) / 2 = -5 and the local scale 1 / 2
// = 0.5, which cancel the parent's offset and scale. Keeping the local placement puts the child on
// the parent's origin at 10 and doubles its lossy scale.
TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    struct Case {
        bool worldPositionStays;
        Vector3 local;
        Vector3 world;
        Vector3 localScale;
    };
    const Case cases[] = {
        {true, {-5, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {false, {0, 0, 0}, {10, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays);
        Transform& parent = Make("parent");
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale({2, 2, 2});
        Transform& child = Make("child");
        child.SetParent(&parent, c.worldPositionStays);
        ExpectNear(child.localPosition(), c.local);
        ExpectNear(child.position(), c.world);
        ExpectNear(child.localScale(), c.localScale);
        ExpectNear(child.lossyScale(),
                   {c.localScale.x * 2, c.localScale.y * 2, 2 * c.localScale.z});
        Object::DestroyImmediate(&parent.gameObject());
    }
}

TEST_F(TransformTest, RelativeMovesTurnsAndLookAt) {
    Transform& t = Make("t");
    t.SetLocalEulerAngles({0, 0, 90});
    // Without a space argument the move follows the object's own axes: after the turn by 90
    // degrees, local x points along world y.
    t.Translate({1, 0, 0});
    ExpectNear(t.position(), {0, 1, 0});
    t.Translate({1, 0, 0}, Space::World);
    ExpectNear(t.position(), {1, 1, 0});
    t.Rotate({0, 0, 90});
    EXPECT_NEAR(t.eulerAngles().z, 180.0f, 1e-3f);
    t.Rotate({0, 0, 1}, -45.0f, Space::World);
    EXPECT_NEAR(t.eulerAngles().z, 135.0f, 1e-3f);
    t.SetRotation(Quaternion::identity);
    t.LookAt(Vector3(1, 1, 11));
    ExpectNear(t.forward(), {0, 0, 1});
    t.LookAt(t.position());  // no direction: the rotation stays
    ExpectNear(t.forward(), {0, 0, 1});
}

TEST_F(TransformTest, ChildrenKeepOrderAndSiblingIndexMovesThem) {
    Transform& parent = Make("parent");
    Make("a", &parent);
    Make("b", &parent);
    Transform& c = Make("c", &parent);
    const auto names = [&] {
        std::string out;
        for (int i = 0; i < parent.childCount(); ++i)
            out += parent.GetChild(i)->name();
        return out;
    };
    EXPECT_EQ(names(), "abc");
    c.SetSiblingIndex(0);
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    c.SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    // A negative index is clamped to the first place.
    c.SetSiblingIndex(-7);
    EXPECT_EQ(names(), "cab");

    Transform& deep = Make("deep", parent.Find("b"));
    EXPECT_EQ(parent.Find("b/deep"), &deep);
    EXPECT_EQ(parent.Find("b/missing"), nullptr);
    EXPECT_EQ(parent.Find(""), &parent);
    EXPECT_TRUE(deep.IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(deep));
    EXPECT_EQ(&deep.root(), &parent);

    // Root objects order among their scene's roots.
    Transform& second = Make("second");
    // Index 1 relies on parent being the only other root in the scene at this point.
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    second.SetAsFirstSibling();
    EXPECT_EQ(second.GetSiblingIndex(), 0);
    EXPECT_EQ(parent.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, SceneRootsKeepTheirOrderAsRootsComeAndGo) {
    std::vector<Transform*> roots;
    for (int i = 0; i < 60; ++i)
        roots.push_back(&Make(std::to_string(i)));
    const Scene scene = roots.front()->gameObject().scene();
    const int before = scene.rootCount() - 60;  // the scene may hold roots of its own
    const auto names = [&] {
        std::string out;
        const auto all = scene.GetRootGameObjects();
        for (std::size_t i = static_cast<std::size_t>(before); i < all.size(); ++i)
            out += all[i]->name() + " ";
        return out;
    };
    // Destroy all but every tenth, from the front, so the list sheds many holes on the way.
    for (int i = 0; i < 60; ++i) {
        // The survivors are 5, 15, 25, 35, 45 and 55. The other pointers in roots dangle after
        // this loop, so the rest of the test may use only these six.
        if (i % 10 != 5)
            Object::DestroyImmediate(&roots[static_cast<std::size_t>(i)]->gameObject());
    }
    EXPECT_EQ(names(), "5 15 25 35 45 55 ");
    EXPECT_EQ(scene.rootCount(), before + 6);
    // 25 is third among the survivors, after 5 and 15, hence the offset of 2.
    EXPECT_EQ(roots[25]->GetSiblingIndex(), before + 2);
    // A root that becomes a child leaves the list; made a root again, it goes last.
    roots[15]->SetParent(roots[45]);
    EXPECT_EQ(names(), "5 25 35 45 55 ");
    roots[15]->SetParent(nullptr);
    EXPECT_EQ(names(), "5 25 35 45 55 15 ");
    roots[55]->SetSiblingIndex(before);
    EXPECT_EQ(names(), "55 5 25 35 45 15 ");
    EXPECT_EQ(roots[15]->GetSiblingIndex(), before + 5);
    Make("new");
    EXPECT_EQ(names(), "55 5 25 35 45 15 new ");
}

// SetActive is never called on the child; its activeInHierarchy follows the parent, so leaving the
// inactive parent is enough to make it active again. It then goes last among the roots, behind the
// inactive object, hence index 1.
TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivatesTheSubtree) {
    Transform& inactive = Make("inactive");
    inactive.gameObject().SetActive(false);
    Transform& child = Make("child");
    child.SetParent(&inactive);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    child.SetParent(nullptr);
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
    EXPECT_EQ(child.GetSiblingIndex(), 1);
}

struct SizeWatcher : MonoBehaviour {
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// Anchors are fractions of the parent's rectangle. The stretched child spans the whole parent, so
// its size is 200 - 20 = 180 by 100 - 20 = 80. The badge is anchored to the corner at (100,50)
// from the centre, so with an offset of -10 on both axes it sits at (90,40).
TEST_F(TransformTest, RectTransformChildKeepsItsAnchoredPlaceWhenTheParentResizes) {
    GameObject* panel = GameObject::Create("panel");
    auto* parent = panel->AddComponent<RectTransform>();
    parent->SetSizeDelta({200, 100});
    ASSERT_EQ(&panel->transform(), parent);

    GameObject* fill = GameObject::Create("fill");
    fill->transform().SetParent(parent, false);
    auto* stretched = fill->AddComponent<RectTransform>();
    auto* watcher = fill->AddComponent<SizeWatcher>();
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({-20, -20});
    EXPECT_EQ(stretched->rect().size(), Vector2(180, 80));

    GameObject* badge = GameObject::Create("badge");
    badge->transform().SetParent(parent, false);
    auto* corner = badge->AddComponent<RectTransform>();
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    ExpectNear(corner->localPosition(), {90, 40, 0});

    // The setup above may already have raised the count, so only the difference is compared: one
    // resize must send exactly one message.
    const int before = watcher->changes;
    parent->SetSizeDelta({300, 100});
    EXPECT_EQ(stretched->rect().size(), Vector2(280, 80));
    EXPECT_EQ(watcher->changes, before + 1);
    // Half of the new width is 150, and 150 - 10 = 140; the height did not change, so y stays at
    // 40.
    ExpectNear(corner->localPosition(), {140, 40, 0});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));

    // Moving the pivot of the parent moves its rectangle, and the anchored children with it.
    parent->SetPivot({0, 0});
    // Measured from a pivot at (0,0), the anchored corner is at (300,100), and the offset of -10
    // gives (290,90).
    ExpectNear(corner->localPosition(), {290, 90, 0});
    // Writing the local position updates the anchored position.
    corner->SetLocalPosition({280, 80, 0});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-20, -20));
}

// The swap has to keep the node's index under its parent, the links to its children and its local
// position, while a handle to the replaced component becomes empty.
TEST_F(TransformTest, AddingARectTransformReplacesThePlainOneInPlace) {
    Transform& parent = Make("parent");
    Transform& middle = Make("middle", &parent);
    Make("below", &middle);
    Make("sibling", &parent);
    middle.SetLocalPosition({3, 4, 5});
    Handle<Transform> old(&middle);
    // Fetched before the swap, because middle refers to the component that is about to be
    // replaced.
    GameObject& object = middle.gameObject();
    auto* rect = object.AddComponent<RectTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(&object.transform(), rect);
    EXPECT_EQ(object.GetComponent<Transform>(), rect);
    EXPECT_EQ(parent.GetChild(0), rect);
    EXPECT_EQ(rect->parent(), &parent);
    EXPECT_EQ(rect->GetChild(0)->parent(), rect);
    ExpectNear(rect->localPosition(), {3, 4, 5});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(3, 4));
    EXPECT_THROW(object.AddComponent<RectTransform>(), InvalidOperationException);
}

}  // namespace
}  // namespace engine
