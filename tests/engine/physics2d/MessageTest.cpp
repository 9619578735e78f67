/*
 * Checks which trigger and collision messages arrive, to whom, how often and in which step.
 * Listener components write the messages down as text, a fixed number of steps is run, and the
 * entries are counted. A pair gets Enter in the step where it meets, Stay in later steps while it
 * lasts, and one Exit when it parts or when either side is removed or switched off. Several tests
 * change or destroy objects in the middle of a callback, which the step has to survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/support/PhysicsEngineTest.h"

namespace engine {
namespace {

// Writes each physics message it gets as "<kind> <other object>".
class Listener : public MonoBehaviour {
  public:
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) override {
        Note("TriggerStay", other);
        // The entry is written before this line because the other collider's name cannot be read
        // once its object is destroyed.
        if (destroyOnStay) Object::DestroyImmediate(&other.gameObject());
    }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(Collision2D& collision) override {
        Note("CollisionEnter", *collision.collider());
        // Contact 0 exists only when the count is above zero. Each new enter overwrites the
        // normal, so it belongs to the latest one.
        if (collision.contactCount() > 0) enterNormal = collision.GetContact(0).normal;
    }
    void OnCollisionStay2D(Collision2D& collision) override {
        Note("CollisionStay", *collision.collider());
    }
    void OnCollisionExit2D(Collision2D& collision) override {
        Note("CollisionExit", *collision.collider());
    }

    // Matches whole entries, so kind and name must both be exact: "TriggerEnter Zone" does not
    // count "TriggerEnter Zone2".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    // Entries stay in order of arrival, which lets a test compare the whole sequence and not just
    // the counts.
    std::vector<std::string> log;
    Vector2 enterNormal;
    bool destroyOnStay = false;

  private:
    void Note(const char* kind, Collider2D& other) {
        log.push_back(std::string(kind) + " " + other.gameObject().name());
    }
};

// Runs the given work inside its collision enter.
class Reactor : public MonoBehaviour {
  public:
    void OnCollisionEnter2D(Collision2D& collision) override {
        // Calling an empty std::function throws, so a Reactor with no work assigned ignores the
        // message.
        if (onEnter) onEnter(collision);
    }
    std::function<void(Collision2D&)> onEnter;
};

class MessageTest : public PhysicsEngineTest {
  protected:
    // A trigger zone at the origin and a body without gravity resting inside it.
    void MakeZoneWithVisitor() {
        // The zone reaches 100 units from the origin and the visitor 10, so the two overlap from
        // the first step, and without gravity the visitor never leaves on its own.
        zone = MakeBox("Zone", {0.0f, 0.0f}, {200.0f, 200.0f});
        zone->SetIsTrigger(true);
        zoneListener = zone->gameObject().AddComponent<Listener>();
        visitor = MakeBody("Visitor", {0.0f, 0.0f}, {20.0f, 20.0f});
        visitor->SetGravityScale(0.0f);
        // Both sides listen, since each object of a pair gets its own message naming the other.
        visitorListener = visitor->gameObject().AddComponent<Listener>();
    }

    // These stay null until MakeZoneWithVisitor runs. Tests that build their own scene use locals,
    // some of which hide these names.
    BoxCollider2D* zone = nullptr;
    Listener* zoneListener = nullptr;
    Rigidbody2D* visitor = nullptr;
    Listener* visitorListener = nullptr;
};

TEST_F(MessageTest, TriggerGetsEnterStayEachStepAndExitWhenTheOtherIsDestroyed) {
    MakeZoneWithVisitor();
    StepFrames(3);
    // Step 1 gives the Enter alone; Stay begins with step 2, so three steps yield one Enter and
    // two Stays.
    EXPECT_EQ(zoneListener->log,
              (std::vector<std::string>{"TriggerEnter Visitor", "TriggerStay Visitor",
                                        "TriggerStay Visitor"}));
    EXPECT_EQ(visitorListener->Count("TriggerEnter Zone"), 1);
    // Destroy waits for the end of the frame. The fourth step still finds the visitor and sends a
    // third Stay, and the Exit follows when the object goes, which is why the final counts are 3
    // and 1.
    Object::Destroy(&visitor->gameObject());
    StepFrames(1);
    EXPECT_EQ(zoneListener->Count("TriggerExit Visitor"), 1);
    StepFrames(2);
    EXPECT_EQ(zoneListener->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(zoneListener->Count("TriggerStay Visitor"), 3);
}

TEST_F(MessageTest, TriggerExitsWhenTheOtherIsDeactivatedOrItsColliderDisabled) {
    MakeZoneWithVisitor();
    StepFrames(1);
    visitor->gameObject().SetActive(false);
    // No step runs between switching off and this check: the Exit is sent from within SetActive,
    // and the deactivated object gets its own too.
    EXPECT_EQ(zoneListener->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(visitorListener->Count("TriggerExit Zone"), 1);
    visitor->gameObject().SetActive(true);
    StepFrames(1);
    // Coming back counts as a new meeting, so Enter is sent again, but only by a step.
    EXPECT_EQ(zoneListener->Count("TriggerEnter Visitor"), 2);
    zone->SetEnabled(false);
    EXPECT_EQ(zoneListener->Count("TriggerExit Visitor"), 2);
    // Two further steps show that a disabled collider is not met again.
    StepFrames(2);
    EXPECT_EQ(zoneListener->Count("TriggerEnter Visitor"), 2);
}

TEST_F(MessageTest, TriggersMeetBodiesThatAreNotDynamic) {
    // A kinematic shot (a trigger) flies into a static wall; a kinematic block rides into a
    // static trigger zone. Static against static never meets.
    BoxCollider2D* wall = MakeBox("Wall", {300.0f, 0.0f}, {58.0f, 200.0f});
    auto* wallListener = wall->gameObject().AddComponent<Listener>();
    Rigidbody2D* shot = MakeBody("Shot", {0.0f, 0.0f}, {10.0f, 10.0f}, RigidbodyType2D::Kinematic);
    shot->gameObject().GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // At 600 units/s the shot moves 12 units per step, so it cannot jump the 58-unit wall. It ends
    // at x = 600, past the wall's far side at 329, and so produces both Enter and Exit.
    shot->SetVelocity({600.0f, 0.0f});
    BoxCollider2D* zone = MakeBox("Zone", {0.0f, 500.0f}, {100.0f, 100.0f});
    zone->SetIsTrigger(true);
    auto* zoneListener = zone->gameObject().AddComponent<Listener>();
    Rigidbody2D* block =
        MakeBody("Block", {-300.0f, 500.0f}, {58.0f, 58.0f}, RigidbodyType2D::Kinematic);
    // Crosses from x = -300 to 300 in the second, through a zone that spans -50 to 50.
    block->SetVelocity({600.0f, 0.0f});
    MakeBox("Tile", {0.0f, 500.0f}, {20.0f, 20.0f});

    StepSeconds(1.0);
    EXPECT_EQ(wallListener->Count("TriggerEnter Shot"), 1);
    EXPECT_EQ(wallListener->Count("TriggerExit Shot"), 1);
    EXPECT_EQ(zoneListener->Count("TriggerEnter Block"), 1);
    EXPECT_EQ(zoneListener->Count("TriggerExit Block"), 1);
    // The tile sits inside the zone the whole time, but neither has a body, so the pair never
    // forms.
    EXPECT_EQ(zoneListener->Count("TriggerEnter Tile"), 0);
}

TEST_F(MessageTest, ASleepingBodyMeetsAColliderThatAppearsWhereItRests) {
    // A sleeping body updates no contacts, so a trigger switched on (or a collider added) over
    // it must wake it, or the two would never meet.
    struct Case {
        const char* label;
        bool addLater;  // add the zone's collider later, else enable a disabled one
    };
    for (const Case c : {Case{"enabled later", false}, Case{"added later", true}}) {
        SCOPED_TRACE(c.label);
        MakeBox("Ground", {0.0f, -100.0f}, {1000.0f, 40.0f});
        // The ground's top is at y = -80 and the crate is 40 high, so at y = -60 it starts at rest
        // and can fall asleep.
        Rigidbody2D* crate = MakeBody("Crate", {0.0f, -60.0f}, {40.0f, 40.0f});
        GameObject* zoneObject = GameObject::Create("Zone");
        auto* zoneListener = zoneObject->AddComponent<Listener>();
        BoxCollider2D* zone = nullptr;
        if (!c.addLater) {
            zone = zoneObject->AddComponent<BoxCollider2D>();
            zone->SetSize({200.0f, 200.0f});
            zone->SetIsTrigger(true);
            // Disabled before the first step, or the crate would meet the zone while still awake.
            zone->SetEnabled(false);
        }
        StepSeconds(2.0);
        // The case proves nothing with an awake crate, which would find the zone anyway, so the
        // test stops here if it has not gone to sleep.
        ASSERT_TRUE(crate->IsSleeping());

        if (c.addLater) {
            zone = zoneObject->AddComponent<BoxCollider2D>();
            // A new box is 1 x 1 and clear of the crate, whose top is at y = -40. This resize is
            // what brings the zone over it.
            zone->SetSize({200.0f, 200.0f});
            zone->SetIsTrigger(true);
        } else {
            zone->SetEnabled(true);
        }
        StepFrames(2);
        EXPECT_EQ(zoneListener->Count("TriggerEnter Crate"), 1);
        Object::DestroyImmediate(&crate->gameObject());
        Object::DestroyImmediate(zoneObject);
        // Both cases use the same world and names. The ground is looked up by name, so one left
        // behind could be found in place of the next.
        Object::DestroyImmediate(GameObject::Find("Ground"));
    }
}

TEST_F(MessageTest, BodyDestroyedInsideTriggerStayIsGoneAfterTheStep) {
    MakeZoneWithVisitor();
    // A handle can tell that its object is gone; the raw visitor pointer cannot and must not be
    // used after the steps.
    Handle<GameObject> visitorObject(&visitor->gameObject());
    zoneListener->destroyOnStay = true;
    // Step 1 sends Enter and step 2 sends the Stay whose handler destroys the visitor.
    StepFrames(2);
    EXPECT_TRUE(visitorObject.IsNull());
    // Destroying the visitor during message delivery must still produce its Exit, and only once.
    EXPECT_EQ(zoneListener->Count("TriggerExit Visitor"), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}, Physics2D::kAllLayers), zone);
    StepFrames(2);
    EXPECT_EQ(zoneListener->Count("TriggerStay Visitor"), 1);
}

TEST_F(MessageTest, MessagesReachDisabledComponentsAndTheObjectCarryingTheBody) {
    Rigidbody2D* body = MakeFaller("Body", {0.0f, 60.0f}, {10.0f, 10.0f});
    // With the body's own collider off, the child's box is the only one that can touch the floor.
    // Whatever the body's listener hears therefore comes from the child.
    body->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    auto* bodyListener = body->gameObject().AddComponent<Listener>();
    bodyListener->SetEnabled(false);
    GameObject* feet = GameObject::Create("Feet");
    feet->transform().SetParent(&body->transform(), false);
    feet->AddComponent<BoxCollider2D>()->SetSize({20.0f, 20.0f});
    auto* feetListener = feet->AddComponent<Listener>();
    BoxCollider2D* floor = MakeBox("Floor", {0.0f, 0.0f}, {400.0f, 58.0f});
    auto* floorListener = floor->gameObject().AddComponent<Listener>();

    StepSeconds(1.0);
    EXPECT_EQ(bodyListener->Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(feetListener->Count("CollisionEnter Floor"), 1);
    // The floor is told of the collider that touched it, Feet, and not of the object that carries
    // the body.
    EXPECT_EQ(floorListener->Count("CollisionEnter Feet"), 1);
    EXPECT_GT(feetListener->Count("CollisionStay Floor"), 1);
    // Normals point at the receiver: up for the falling body, down for the floor.
    EXPECT_NEAR(feetListener->enterNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(floorListener->enterNormal.y, -1.0f, 1e-4f);
    // Removes only the floor's collider component; the Exit arrives without another step.
    Object::DestroyImmediate(floor);
    EXPECT_EQ(feetListener->Count("CollisionExit Floor"), 1);
}

TEST_F(MessageTest, ChangesMadeInsideACallbackTakeEffectWithoutHarm) {
    BoxCollider2D* floor = MakeBox("Floor", {0.0f, 0.0f}, {400.0f, 58.0f});
    Rigidbody2D* box = MakeFaller("Box", {0.0f, 60.0f}, {20.0f, 20.0f});
    auto* reactor = box->gameObject().AddComponent<Reactor>();
    // Stays null unless the callback runs, which makes the later ASSERT_NE the proof that the
    // collision took place.
    Rigidbody2D* spawned = nullptr;
    reactor->onEnter = [&](Collision2D& collision) {
        box->SetBodyType(RigidbodyType2D::Kinematic);
        // A kinematic body moves by its velocity alone, so zero keeps the box where the contact
        // left it.
        box->SetVelocity(Vector2::zero);
        box->gameObject().GetComponent<BoxCollider2D>()->SetSize({40.0f, 40.0f});
        static_cast<BoxCollider2D*>(collision.collider())->SetIsTrigger(true);
        // Placed over the floor, which reaches x = 200, but clear of the box even at its new width
        // of 40. Only the floor could stop its fall.
        spawned = MakeFaller("Spawned", {150.0f, 100.0f}, {20.0f, 20.0f});
        Object::DestroyImmediate(reactor);
    };
    StepSeconds(1.0);
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(box->isKinematic());
    EXPECT_TRUE(floor->isTrigger());
    const float y = box->position().y;
    StepSeconds(0.5);
    // Half a second on, the box has not moved: the switch to kinematic made during the step has
    // held.
    EXPECT_FLOAT_EQ(box->position().y, y);
    // The floor is a trigger now: what was spawned falls through it.
    EXPECT_LT(spawned->position().y, -100.0f);
    // Removing itself also means the work ran once, so there is one spawned body and not one per
    // contact.
    EXPECT_EQ(box->gameObject().GetComponent<Reactor>(), nullptr);
}

TEST_F(MessageTest, ColliderTurnedTriggerEndsTheCollisionAndBeginsATriggerMeeting) {
    BoxCollider2D* floor = MakeBox("Floor", {0.0f, 0.0f}, {400.0f, 58.0f});
    auto* floorListener = floor->gameObject().AddComponent<Listener>();
    // Floor half height 29 plus box half height 10 gives 39, so the two touch from the start.
    Rigidbody2D* box = MakeBody("Box", {0.0f, 39.0f}, {20.0f, 20.0f});
    StepFrames(3);
    ASSERT_EQ(floorListener->Count("CollisionEnter Box"), 1);
    // Turned into a trigger while the box rests in it: the box stays inside for a step.
    box->SetGravityScale(0.0f);
    box->SetVelocity(Vector2::zero);
    floor->SetIsTrigger(true);
    StepFrames(1);
    // One step closes the old relation and opens the new one. The Stay count of zero shows that
    // the trigger meeting follows the usual rule of Enter first, Stay from the next step on.
    EXPECT_EQ(floorListener->Count("CollisionExit Box"), 1);
    EXPECT_EQ(floorListener->Count("TriggerEnter Box"), 1);
    EXPECT_EQ(floorListener->Count("TriggerStay Box"), 0);
}

TEST_F(MessageTest, IgnoredLayersNeitherCollideNorMeet) {
    Physics2D::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the two layers does not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    BoxCollider2D* floor = MakeBox("Floor", {0.0f, 0.0f}, {400.0f, 58.0f});
    floor->gameObject().SetLayer(8);
    Rigidbody2D* ghost = MakeFaller("Ghost", {0.0f, 60.0f}, {20.0f, 20.0f});
    ghost->gameObject().SetLayer(9);
    Rigidbody2D* solid = MakeFaller("Solid", {100.0f, 60.0f}, {20.0f, 20.0f});
    StepSeconds(1.0);
    // The ghost passes the floor while the solid body beside it, on a layer that is not ignored,
    // stops at 29 + 10 = 39.
    EXPECT_LT(ghost->position().y, -200.0f);
    EXPECT_NEAR(solid->position().y, 39.0f, 1.5f);
    // A layer change takes effect before the next step.
    solid->gameObject().SetLayer(9);
    StepSeconds(0.5);
    // It was resting on the floor when its layer changed, so the existing contact has to be
    // dropped as well, not just new ones prevented.
    EXPECT_LT(solid->position().y, 0.0f);
}

}  // namespace
}  // namespace engine
