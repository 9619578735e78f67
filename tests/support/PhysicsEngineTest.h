#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsDriver.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/EngineTest.h"

namespace engine {

// A headless engine test with the 2D physics world and the 3D stand-ins stepped in every
// fixed step. Layer names
// start empty for each test.
class PhysicsEngineTest : public EngineTest {
  protected:
    PhysicsEngineTest() : physics2d_(runtime()), physics3d_(runtime()) {
        LayerMask::ClearLayerNames();
    }
    ~PhysicsEngineTest() override { LayerMask::ClearLayerNames(); }

    // Make an object at (x, y) with a box collider of the size.
    static BoxCollider2D* MakeBox(const std::string& name, Vector2 position, Vector2 size) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({position.x, position.y, 0.0f});
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    // Make a box with a body of the type.
    static Rigidbody2D* MakeBody(const std::string& name, Vector2 position, Vector2 size,
                                 RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({position.x, position.y, 0.0f});
        auto* body = object->AddComponent<Rigidbody2D>();
        body->SetBodyType(type);
        object->AddComponent<BoxCollider2D>()->SetSize(size);
        return body;
    }
    // Game bodies fall by their gravity scale under the default 9.81 units/s^2; this one at about
    // 3,000 units/s^2, as a player whose 3.5-tile jump is over in three quarters of a second, so
    // a fall of a tile or two takes a few steps.
    static constexpr float kFallerGravityScale = 306.0f;
    // Make a dynamic box that falls like that.
    static Rigidbody2D* MakeFaller(const std::string& name, Vector2 position, Vector2 size) {
        Rigidbody2D* body = MakeBody(name, position, size);
        body->SetGravityScale(kFallerGravityScale);
        return body;
    }

  private:
    Physics2DDriver physics2d_;
    PhysicsDriver physics3d_;
};

}  // namespace engine
