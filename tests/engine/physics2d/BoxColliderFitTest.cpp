/*
 * Checks the size and offset a box collider gives itself when it is added next to a sprite
 * renderer, and when it leaves its size alone. The fit happens once the collider becomes active on
 * its object, so the sprite has to be set first. Results are read from the collider and, through a
 * point query, from the physics world.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/PhysicsEngineTest.h"

namespace engine {
namespace {

class BoxColliderFitTest : public PhysicsEngineTest {};

TEST_F(BoxColliderFitTest, ANewBoxTakesTheRenderersBoundsInItsObjectsSpace) {
    struct Case {
        const char* what;
        Vector3 scale;
        Vector2 pivot;
        Vector2 size;
        // Size and offset are in the object's local space, so scale and position must not show in
        // them.
        Vector2 offset;
    };
    const Case cases[] = {
        {"centred sprite", {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f}, {120.0f, 80.0f}, {0.0f, 0.0f}},
        {"scaled object", {2.0f, 3.0f, 1.0f}, {0.5f, 0.5f}, {120.0f, 80.0f}, {0.0f, 0.0f}},
        {"pivot at the bottom left",
         {1.0f, 1.0f, 1.0f},
         {0.0f, 0.0f},
         {120.0f, 80.0f},
         {60.0f, 40.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* object = GameObject::Create("Sprite");
        // Off the origin on purpose: bounds left in world space would give an offset of (300, -50)
        // instead of zero.
        object->transform().SetPosition({300.0f, -50.0f, 2.0f});
        object->transform().SetLocalScale(c.scale);
        object->AddComponent<SpriteRenderer>()->SetSprite(nullptr, {0.0f, 0.0f, 1.0f, 1.0f},
                                                          {120.0f, 80.0f}, c.pivot);
        auto* box = object->AddComponent<BoxCollider2D>();
        EXPECT_NEAR(box->size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(box->size().y, c.size.y, 1e-3f);
        EXPECT_NEAR(box->offset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(box->offset().y, c.offset.y, 1e-3f);
        // The physics world has the fitted shape, not the default one.
        const Vector3 corner =
            object->transform().TransformPoint({c.offset.x + 59.0f, c.offset.y + 39.0f, 0.0f});
        // The point lies one unit inside the fitted corner at (60, 40) from the box centre. For
        // the scaled case it lands at (300 + 2 * 59, -50 + 3 * 39) = (418, 67), well outside a 1 x
        // 1 box.
        EXPECT_EQ(Physics2D::OverlapPoint({corner.x, corner.y}), box);
        // The cases share one position, so a leftover box could answer the next case's query.
        Object::DestroyImmediate(object);
    }
}

TEST_F(BoxColliderFitTest, ASizeSetBeforeTheBoxWakesIsKept) {
    GameObject* object = GameObject::Create("Sprite");
    object->AddComponent<SpriteRenderer>()->SetSprite(nullptr, {0.0f, 0.0f, 1.0f, 1.0f},
                                                      {120.0f, 80.0f});
    // Deactivated before the collider is added, which holds the fit back until SetActive(true).
    // The size set in between must survive it.
    object->SetActive(false);
    auto* box = object->AddComponent<BoxCollider2D>();
    box->SetSize({90.0f, 90.0f});
    object->SetActive(true);
    EXPECT_FLOAT_EQ(box->size().x, 90.0f);
    EXPECT_FLOAT_EQ(box->size().y, 90.0f);
    // Without a renderer the box stays at its default.
    auto* bare = GameObject::Create("Bare")->AddComponent<BoxCollider2D>();
    EXPECT_FLOAT_EQ(bare->size().x, 1.0f);
    EXPECT_FLOAT_EQ(bare->size().y, 1.0f);
}

}  // namespace
}  // namespace engine
