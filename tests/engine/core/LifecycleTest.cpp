/*
 * Pins the order in which components get their messages, from Awake to OnDestroy, as objects are
 * created, switched, destroyed and stepped through frames. Each Recorder appends "label:Message"
 * to one shared journal; TakeJournal returns the entries and empties it, while JournalOf picks out
 * those of one label without the prefix. Most steps therefore act, then take the journal, so that
 * the next comparison sees new entries alone. Hooks such as onAwake and onUpdate let a test act
 * from inside a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/util/Debug.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::JournalOf;
using testing::Recorder;
using testing::TakeJournal;
using Entries = std::vector<std::string>;

class LifecycleTest : public EngineTest {
  protected:
    // The journal outlives a single test, so it is emptied on both sides to keep entries from
    // leaking into the next one.
    LifecycleTest() { TakeJournal(); }
    ~LifecycleTest() override { TakeJournal(); }

    // Awake and OnEnable run inside AddComponent, before the label is set: their entries read
    // "?" and the tests clear them.
    static Recorder* AddRecorder(GameObject& object, const std::string& label) {
        auto* recorder = object.AddComponent<Recorder>();
        recorder->label = label;
        return recorder;
    }
};

TEST_F(LifecycleTest, AddComponentRunsAwakeAndOnEnableBeforeReturningWhenActive) {
    struct Case {
        bool active;
        Entries afterAdd;
        Entries afterActivate;
    };
    // Adding to an inactive object writes nothing; both messages are put off until the object is
    // first activated.
    const Case cases[] = {
        {true, {"?:Awake", "?:OnEnable"}, {}},
        {false, {}, {"?:Awake", "?:OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        GameObject* object = GameObject::Create("object");
        object->SetActive(c.active);
        object->AddComponent<Recorder>();
        EXPECT_EQ(TakeJournal(), c.afterAdd);
        // For the object that is already active this changes nothing, so no second OnEnable may
        // appear.
        object->SetActive(true);
        EXPECT_EQ(TakeJournal(), c.afterActivate);
    }
}

TEST_F(LifecycleTest, ComponentAddedInAwakeWakesBeforeItsCreatorGoesOn) {
    GameObject* object = GameObject::Create("object");
    // Inactive at first, so that the label and the onAwake hook are in place before Awake runs.
    object->SetActive(false);
    auto* creator = object->AddComponent<Recorder>();
    creator->label = "creator";
    Entries seenRightAfterAdd;
    creator->onAwake = [&](Recorder& self) {
        self.gameObject().AddComponent<Recorder>()->label = "inner";
        // Copies the journal without emptying it, so the full sequence is still there for the last
        // check.
        seenRightAfterAdd = testing::Journal();
    };
    object->SetActive(true);
    EXPECT_EQ(seenRightAfterAdd, (Entries{"creator:Awake", "?:Awake", "?:OnEnable"}));
    // The creator's OnEnable comes last: the inner component got both its messages within the
    // creator's Awake.
    EXPECT_EQ(TakeJournal(),
              (Entries{"creator:Awake", "?:Awake", "?:OnEnable", "creator:OnEnable"}));
}

// The labels are set inside the builder, before anything wakes, so the entries carry real names
// and not "?".
Prefab RecorderTreePrefab(bool childActive) {
    return Prefab("Tree", [childActive](GameObject& root) {
        auto* top = root.AddComponent<Recorder>();
        top->label = "root";
        GameObject* child = GameObject::Create("child");
        child->transform().SetParent(&root.transform(), false);
        child->SetActive(childActive);
        auto* low = child->AddComponent<Recorder>();
        low->label = "child";
        // Awake must see the finished tree: the child exists when the root wakes.
        top->onAwake = [](Recorder& self) {
            // Written straight into the journal, so the entry's place between the root's Awake and
            // OnEnable is checked along with its text.
            testing::Journal().push_back(
                std::string("root sees child: ") +
                (self.transform().Find("child") != nullptr ? "yes" : "no"));
        };
    });
}

TEST_F(LifecycleTest, InstantiateWakesTheConfiguredTreeBeforeReturning) {
    struct Case {
        bool childActive;
        Entries afterInstantiate;
    };
    // Each object gets Awake and OnEnable together before the next one wakes, parent first. An
    // inactive child is left out and the root is not affected.
    const Case cases[] = {
        {true,
         {"root:Awake", "root sees child: yes", "root:OnEnable", "child:Awake", "child:OnEnable"}},
        {false, {"root:Awake", "root sees child: yes", "root:OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childActive);
        GameObject* root = Object::Instantiate(RecorderTreePrefab(c.childActive));
        EXPECT_EQ(TakeJournal(), c.afterInstantiate);
        // Find reaches the child even while it is inactive. Activating it brings the missing two
        // messages, or nothing if it woke with the tree.
        root->transform().Find("child")->gameObject().SetActive(true);
        const Entries expectedLater =
            c.childActive ? Entries{} : Entries{"child:Awake", "child:OnEnable"};
        EXPECT_EQ(TakeJournal(), expectedLater);
    }
}

TEST_F(LifecycleTest, StartRunsAfterTheCreatorConfiguredItAndBeforeTheFirstFrameMessage) {
    GameObject* object = GameObject::Create("object");
    auto* recorder = object->AddComponent<Recorder>();
    std::string seenInStart;
    recorder->onStart = [&](Recorder& self) { seenInStart = self.label; };
    // Set after the hook and after AddComponent, yet Start sees it, because Start waits for the
    // next frame.
    recorder->label = "configured";
    EXPECT_EQ(TakeJournal(), (Entries{"?:Awake", "?:OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(seenInStart, "configured");
    EXPECT_EQ(TakeJournal(), (Entries{"configured:Start", "configured:FixedUpdate",
                                      "configured:Update", "configured:LateUpdate"}));
    // The second frame shows that Start is not repeated.
    StepFrames(1);
    EXPECT_EQ(TakeJournal(),
              (Entries{"configured:FixedUpdate", "configured:Update", "configured:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsBeforeLateUpdateAndSkipsThatUpdate) {
    GameObject* object = GameObject::Create("spawner");
    auto* spawner = object->AddComponent<Recorder>();
    spawner->label = "spawner";
    // Gets the spawner's own Start out of the way before the hook is set.
    StepFrames(1);
    spawner->onUpdate = [](Recorder& self) {
        auto* made = self.gameObject().AddComponent<Recorder>();
        made->label = "made";
        // Clears the hook so that later frames don't make more components.
        self.onUpdate = nullptr;
    };
    TakeJournal();
    StepFrames(1);
    // Awake and OnEnable were written under "?", before the label was set, so they don't show
    // here. Joining in the middle of Update, the new component gets Start and LateUpdate in this
    // frame but no Update until the next.
    EXPECT_EQ(JournalOf("made"), (Entries{"Start", "LateUpdate"}));
    TakeJournal();
    StepFrames(1);
    EXPECT_EQ(JournalOf("made"), (Entries{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyInUpdateKeepsObjectAliveUntilTheEndOfTheFrame) {
    GameObject* victim = GameObject::Create("victim");
    AddRecorder(*victim, "victim");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&victim->transform());
    AddRecorder(*child, "child");
    // Handles and not raw pointers, because the objects are freed during the stepped frame and the
    // test still asks about them afterwards.
    Handle<GameObject> victimHandle(victim);
    Handle<GameObject> childHandle(child);
    Handle<Recorder> childRecorder(child->GetComponent<Recorder>());

    GameObject* killer = GameObject::Create("killer");
    auto* recorder = AddRecorder(*killer, "killer");
    bool aliveAfterDestroy = false;
    bool pendingSeen = false;
    StepFrames(1);
    recorder->onUpdate = [&](Recorder& self) {
        // Destroy only marks the object here, and the mark covers its child too; both stay usable
        // for the rest of the frame.
        Object::Destroy(victimHandle.Get());
        aliveAfterDestroy = static_cast<bool>(victimHandle) && static_cast<bool>(childHandle);
        pendingSeen = victimHandle->IsPendingDestroy() && childHandle->IsPendingDestroy();
        self.onUpdate = nullptr;
    };
    TakeJournal();
    StepFrames(1);
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_TRUE(pendingSeen);
    EXPECT_EQ(JournalOf("victim").back(), "OnDestroy");
    // LateUpdate comes after the Destroy call and is still delivered; OnDisable and OnDestroy
    // follow at the end of the frame.
    EXPECT_EQ(JournalOf("child"),
              (Entries{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(victimHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(childRecorder);
    // Going through the handle of a freed component throws instead of reading freed memory.
    EXPECT_THROW((void)childRecorder->label, NullReferenceException);
}

TEST_F(LifecycleTest, DuplicatePatternDeactivateThenDestroyInAwakeGivesOnlyOnDestroy) {
    const Prefab host("Host", [](GameObject& root) {
        auto* first = root.AddComponent<Recorder>();
        first->label = "host";
        first->onAwake = [](Recorder& self) {
            // Going inactive during Awake means OnEnable is never sent, and so no OnDisable
            // either; OnDestroy still comes because Awake has run.
            self.gameObject().SetActive(false);
            Object::Destroy(&self.gameObject());
        };
        auto* sibling = root.AddComponent<Recorder>();
        sibling->label = "sibling";
    });
    Handle<GameObject> duplicate(Object::Instantiate(host));
    // The first frame carries out the delayed destroy; the second would show any message that came
    // too late.
    StepFrames(2);
    EXPECT_EQ(JournalOf("host"), (Entries{"Awake", "OnDestroy"}));
    // Its object went inactive before the sibling's turn to wake; it never woke.
    EXPECT_EQ(JournalOf("sibling"), Entries{});
    EXPECT_FALSE(duplicate);
}

TEST_F(LifecycleTest, ReactivationRunsOnEnableNotAwakeAndStartOnlyOnce) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    AddRecorder(*child, "child");
    StepFrames(1);
    TakeJournal();
    // Switching the parent off disables the child's component at once, while the child's own flag
    // stays on: activeSelf is true but activeInHierarchy is false.
    parent->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Entries{"child:OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    StepFrames(1);
    EXPECT_EQ(TakeJournal(), Entries{});
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Entries{"child:OnEnable"}));
    // Start already ran in the first frame, so the woken child goes straight back to the frame
    // messages.
    StepFrames(1);
    EXPECT_EQ(TakeJournal(), (Entries{"child:FixedUpdate", "child:Update", "child:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameMessagesAndStartsWhenFirstEnabled) {
    GameObject* object = GameObject::Create("object");
    auto* recorder = AddRecorder(*object, "r");
    // Disabled before any frame has run, so Start is still due and must wait for the component to
    // be enabled.
    recorder->SetEnabled(false);
    EXPECT_FALSE(recorder->isActiveAndEnabled());
    TakeJournal();
    StepFrames(2);
    EXPECT_EQ(TakeJournal(), Entries{});
    recorder->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (Entries{"r:OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(TakeJournal(), (Entries{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    // Each switch is journaled at once, even within one frame, and neither brings Start back.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(TakeJournal(),
              (Entries{"r:OnDisable", "r:OnEnable", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ExceptionOutOfAMessageIsLoggedAndTheFrameGoesOn) {
    const char* messages[] = {"Start", "FixedUpdate", "Update", "LateUpdate"};
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        // A new capture for each message, so the counts start from zero.
        LogCapture log;
        GameObject* object = GameObject::Create("object");
        auto* faulty = AddRecorder(*object, "faulty");
        auto* healthy = AddRecorder(*object, "healthy");
        const std::string which = message;
        // Holds its own copy of the name, so the hook doesn't depend on the loop's variables.
        const auto thrower = [which](Recorder&) {
            throw InvalidOperationException("boom in " + which);
        };
        if (which == "Start") faulty->onStart = thrower;
        if (which == "Update") faulty->onUpdate = thrower;
        // The Recorder hooks are used for Start and Update; this type throws from the other two
        // messages, and does nothing when where names one of the hooked ones.
        struct Throwing : MonoBehaviour {
            std::string where;
            void FixedUpdate() override {
                if (where == "FixedUpdate") throw InvalidOperationException("boom in FixedUpdate");
            }
            void LateUpdate() override {
                if (where == "LateUpdate") throw InvalidOperationException("boom in LateUpdate");
            }
        };
        object->AddComponent<Throwing>()->where = which;
        healthy->label = "healthy";
        TakeJournal();
        StepFrames(2);
        // Over two frames Start throws once, since a failed Start is not tried again, while the
        // other messages throw once in each frame and give two entries.
        EXPECT_EQ(log.Count(LogType::Exception, "InvalidOperationException: boom in " + which),
                  which == "Start" ? 1 : 2);
        EXPECT_EQ(JournalOf("healthy"), (Entries{"Start", "FixedUpdate", "Update", "LateUpdate",
                                                 "FixedUpdate", "Update", "LateUpdate"}));
        // Without this the old object would still be throwing, and its healthy recorder would
        // write under the same label in the next round. Destroy is delayed, so a frame is needed
        // to carry it out.
        Object::Destroy(object);
        StepFrames(1);
        TakeJournal();
    }
}

TEST_F(LifecycleTest, ApplicationMessagesReachAwakeComponentsOfActiveObjects) {
    GameObject* active = GameObject::Create("active");
    AddRecorder(*active, "active");
    GameObject* inactive = GameObject::Create("inactive");
    // Inactive before the component is added, so that component never wakes and stays silent to
    // the end, even at shutdown.
    inactive->SetActive(false);
    AddRecorder(*inactive, "inactive");
    TakeJournal();
    runtime().SendApplicationPause(true);
    runtime().SendApplicationPause(false);
    runtime().SendApplicationQuit();
    // A repeated quit must not be delivered again: one Quit entry is expected for the two calls.
    runtime().SendApplicationQuit();
    EXPECT_EQ(TakeJournal(), (Entries{"active:Pause(true)", "active:Pause(false)", "active:Quit"}));
    // Shutdown destroys the remaining objects but sends no further Quit.
    runtime().Shutdown();
    EXPECT_EQ(TakeJournal(), (Entries{"active:OnDisable", "active:OnDestroy"}));
}

TEST_F(LifecycleTest, SendMessageReachesEveryBehaviourPastOnesThatThrow) {
    struct Receiver : MonoBehaviour {
        int kind = 0;
        std::vector<std::string> received;
        void ReceiveMessage(std::string_view method) override {
            // Recorded before the throw, so the list shows who was reached even for the receivers
            // that fail.
            received.emplace_back(method);
            if (kind == 1) throw InvalidOperationException("no " + std::string(method));
            // Not an exception object, so there is no text to log and the entry has a fixed
            // message.
            if (kind == 2) throw 42;
        }
    };
    LogCapture log;
    GameObject* object = GameObject::Create("object");
    auto* standard = object->AddComponent<Receiver>();
    standard->kind = 1;
    auto* other = object->AddComponent<Receiver>();
    other->kind = 2;
    auto* quiet = object->AddComponent<Receiver>();
    EXPECT_NO_THROW(object->SendMessage("Hit"));
    // One entry each: the quiet receiver comes after both throwers and is still reached, and none
    // is called twice.
    for (const Receiver* receiver : {standard, other, quiet})
        EXPECT_EQ(receiver->received, (Entries{"Hit"}));
    EXPECT_EQ(log.Count(LogType::Exception, "no Hit"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Unknown exception thrown by a sent message"), 1);
}

}  // namespace
}  // namespace engine
