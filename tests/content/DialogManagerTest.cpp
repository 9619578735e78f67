/*
 * Exercises the dialog manager's opening, stacking, queueing, deferring, cancelling and closing of
 * dialogs with the sample scenes. A typical test enqueues requests whose callback records an
 * Answer, steps frames until a condition holds, and compares the whole list of answers, which
 * checks order and number together. The sample shade's counters and the recorded music switches
 * show the side effects. Checks made between two steps see the manager in the middle of a
 * transition, so the order of calls and steps within a test matters. The second fixture adds
 * input, physics and gesture drivers so that injected touches reach the widgets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/RectTransform.h"
#include "engine/gesture/GestureDriver.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/render/Camera.h"
#include "engine/sprite/SlicedSprite.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/scenes/SceneRequests.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/Button.h"
#include "framework/ui/ScrollArea.h"
#include "tests/content/SceneTestFixture.h"

namespace content {
namespace {

using orvo::DialogManager;
using Request = orvo::TypedDialogRequest<orvo::SceneShowRequest, orvo::SceneHideRequest>;

// One run of a request's callback in a form that is easy to compare. The result is empty when the
// callback was given something other than a string.
struct Answer {
    std::string dialog;  // the dialog's title, or "null"
    std::string result;
};

// Gives the manager a sample shade and puts a recorder in place of the music switch. Tests reach a
// steady dialog through Open or WaitShown and end with Settle, so that no transition is left
// running when the answers are compared.
class DialogManagerTest : public SceneTest {
  protected:
    DialogManagerTest() {
        manager_ = DialogManager::Instance();
        shade_ = game_->gameObject().AddComponent<SampleShade>();
        manager_->shade = shade_;
        // The recorder writes into this fixture, so it must not be called once the fixture is
        // gone.
        orvo::SceneSound::SetDialogSnapshot = [this](bool on) { snapshots_.push_back(on); };
    }

    // The title travels as the request's argument and is what WaitShown later looks for. Both
    // casts in the callback may fail: no dialog, or one of another type, is recorded as "null",
    // and a result that is no string as an empty text. A dialog titled "below" that is closed
    // without an answer therefore gives {"below", ""}.
    std::shared_ptr<Request> Make(const char* scene, const std::string& title) {
        return std::make_shared<Request>(
            scene, std::any(title), [this](orvo::DialogBase* dialog, const std::any& result) {
                const auto* sample = dynamic_cast<SampleDialog*>(dialog);
                const auto* text = std::any_cast<std::string>(&result);
                answers_.push_back(
                    {sample != nullptr ? sample->title : "null", text != nullptr ? *text : ""});
            });
    }
    // Step until the manager is idle with no dialog in any list.
    bool Settle(int maxFrames = 300) {
        // A dialog can be current, in transition, queued, stacked or deferred, and the director
        // may still have work after that. Looking at Current alone could stop in the gap between
        // one dialog's close and the next one's opening.
        return RunUntil(
            [&] {
                return manager_->Current() == nullptr && manager_->Busy() == nullptr &&
                       manager_->QueuedCount() == 0 && manager_->StackedCount() == 0 &&
                       manager_->DeferredCount() == 0 && director_->Requests().empty();
            },
            maxFrames);
    }
    // Enqueue the dialog and step until it is on screen with its show done.
    SampleDialog* Open(const char* scene, const std::string& title) {
        return Open(Make(scene, title), title);
    }
    // Takes a finished request, for tests that need handlers or a callback other than those Make
    // provides.
    SampleDialog* Open(const std::shared_ptr<Request>& request, const std::string& title) {
        manager_->Enqueue(request);
        return WaitShown(title);
    }
    // Step until the dialog with the title is on screen with its show done.
    SampleDialog* WaitShown(const std::string& title) {
        SampleDialog* shown = nullptr;
        RunUntil([&] {
            // Refreshed on each check, because the current dialog may change several times before
            // the wanted one arrives.
            shown = dynamic_cast<SampleDialog*>(manager_->Current());
            return shown != nullptr && shown->title == title && manager_->Busy() == nullptr &&
                   director_->Requests().empty();
        });
        // Stepping may have given up with another dialog on screen, so the title is checked again.
        // The null then stops the calling test at its own assertion.
        return shown != nullptr && shown->title == title ? shown : nullptr;
    }

    // Neither is owned here: the manager comes from Instance(), and the shade belongs to the game
    // object it was added to.
    DialogManager* manager_ = nullptr;
    SampleShade* shade_ = nullptr;
    std::vector<Answer> answers_;
    // One entry for each call of the music switch: {true, false} means a single switch on and a
    // single switch back.
    std::vector<bool> snapshots_;
};

bool operator==(const Answer& a, const Answer& b) {
    return a.dialog == b.dialog && a.result == b.result;
}
// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as "hello:yes"
// instead of raw bytes.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.dialog << ":" << a.result;
}

// Follows one dialog from its request to its unloaded scene. The shade and the music are checked
// right after Enqueue and right after Answer, with no frame in between, because they must change
// within those calls.
TEST_F(DialogManagerTest, ADialogOpensOverTheShadeAndReportsItsAnswerOnce) {
    manager_->Enqueue(Make(SampleScenes::Notice, "hello"));
    EXPECT_TRUE(shade_->IsShown());
    EXPECT_EQ(snapshots_, (std::vector<bool>{true}));
    SampleDialog* dialog = WaitShown("hello");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->openedCount, 1);
    EXPECT_TRUE(game_->IsInputEnabled());
    // Keep the scene's handle while the dialog exists: after the unload the handle can still be
    // asked whether it is valid, but the dialog pointer must not be used.
    const engine::Scene scene = dialog->gameObject().scene();
    EXPECT_EQ(scene.name(), std::string(SampleScenes::Notice) + " #1");

    EXPECT_TRUE(dialog->Answer("yes"));
    // The shade and the music go back as soon as the last dialog starts to close.
    EXPECT_FALSE(shade_->IsShown());
    EXPECT_EQ(snapshots_, (std::vector<bool>{true, false}));
    dialog->Close();  // while closing: refused, nothing reported twice
    ASSERT_TRUE(Settle());
    // Further frames give the unload time to finish and a second report the chance to show up in
    // answers_.
    StepFrames(2);
    EXPECT_EQ(answers_, (std::vector<Answer>{{"hello", "yes"}}));
    EXPECT_FALSE(scene.IsValid());
    EXPECT_EQ(shade_->showCount, 1);
    EXPECT_EQ(shade_->hideCount, 1);
    EXPECT_TRUE(game_->IsInputEnabled());
}

// With the recorder removed, the test looks at the sound manager's own state; snapshots_ receives
// nothing here.
TEST_F(DialogManagerTest, MusicIsOnTheDialogSnapshotWhileADialogIsOpen) {
    orvo::SceneSound::SetDialogSnapshot = nullptr;  // the host's own sound manager
    orvo::SoundManager* sound = orvo::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    SampleDialog* dialog = Open(SampleScenes::Notice, "hello");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(sound->isDialogSnapshotOn());
    EXPECT_TRUE(dialog->Answer("yes"));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(sound->isDialogSnapshotOn());
}

// The music must switch once for a whole run of dialogs, not once for each. Opening the second
// dialog and returning to the first both leave the list at {true}; the false arrives when the last
// one closes.
TEST_F(DialogManagerTest, WithoutAShadeTheMusicStillFollowsTheDialogs) {
    manager_->shade = nullptr;
    SampleDialog* below = Open(SampleScenes::Notice, "below");
    ASSERT_NE(below, nullptr);
    SampleDialog* above = Open(SampleScenes::Question, "above");
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(snapshots_, (std::vector<bool>{true}));
    EXPECT_TRUE(above->Answer("top"));
    ASSERT_EQ(WaitShown("below"), below);
    EXPECT_EQ(snapshots_, (std::vector<bool>{true}));
    EXPECT_TRUE(below->Answer("bottom"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(snapshots_, (std::vector<bool>{true, false}));
    // The fixture's shade still exists but the manager no longer points to it, so its counter must
    // not move.
    EXPECT_EQ(shade_->showCount, 0);
}

// The lower dialog is switched off and kept, not opened anew: the same pointer comes back, and its
// openedCount reaches 2 because the return counts as another show. Answers follow the order of
// closing, so "above" comes before "below" although it was opened later.
TEST_F(DialogManagerTest, ANewDialogStacksTheOneOnScreenWhichComesBackAfterIt) {
    SampleDialog* below = Open(SampleScenes::Notice, "below");
    ASSERT_NE(below, nullptr);
    SampleDialog* above = Open(SampleScenes::Question, "above");
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(manager_->StackedCount(), 1u);
    EXPECT_FALSE(below->gameObject().activeSelf());
    EXPECT_TRUE(below->hidden);
    // The stacked dialog is not the one on screen: its answer is refused.
    engine::LogCapture log;
    EXPECT_FALSE(below->Answer("too early"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not the one on screen"));

    EXPECT_TRUE(above->Answer("top"));
    EXPECT_TRUE(shade_->IsShown());  // a dialog is still stacked
    SampleDialog* back = WaitShown("below");
    ASSERT_EQ(back, below);
    EXPECT_TRUE(below->gameObject().activeSelf());
    EXPECT_FALSE(below->hidden);
    EXPECT_EQ(below->openedCount, 2);
    EXPECT_TRUE(below->Answer("bottom"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"above", "top"}, {"below", "bottom"}}));
    // One show and one hide for two dialogs: the shade stays up while they change places.
    EXPECT_EQ(shade_->showCount, 1);
    EXPECT_EQ(shade_->hideCount, 1);
}

// Enqueue without a following step leaves the test at the moment when the lower dialog is still
// current but already busy hiding. A Close at that point is refused with a warning, and the dialog
// must still come back from the stack and close normally afterwards.
TEST_F(DialogManagerTest, ADialogCannotCloseWhileItsHideIsRunning) {
    SampleDialog* below = Open(SampleScenes::Notice, "below");
    ASSERT_NE(below, nullptr);
    manager_->Enqueue(Make(SampleScenes::Question, "above"));
    ASSERT_EQ(manager_->Current(), below);  // still on screen, hiding
    ASSERT_NE(manager_->Busy(), nullptr);
    engine::LogCapture log;
    below->Close();
    EXPECT_FALSE(below->closed);  // refused, so a later Close can still close it
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "transition is running"));
    SampleDialog* above = WaitShown("above");
    ASSERT_NE(above, nullptr);
    above->Close();
    ASSERT_EQ(WaitShown("below"), below);
    below->Close();
    ASSERT_TRUE(Settle());
    // Close hands over no text, so both results are empty.
    EXPECT_EQ(answers_, (std::vector<Answer>{{"above", ""}, {"below", ""}}));
}

// The second request arrives before the first dialog is on screen, so it is queued and does not
// stack the first: the counts are 1 queued and 0 stacked. It opens only after the first has
// closed, which makes the answers follow the order of the requests, the reverse of what stacking
// gives.
TEST_F(DialogManagerTest, ADialogAskedForWhileAnotherLoadsWaitsForItToClose) {
    engine::LogCapture log;
    manager_->Enqueue(Make(SampleScenes::Notice, "first"));
    manager_->Enqueue(Make(SampleScenes::Question, "second"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "still loading"));
    SampleDialog* first = WaitShown("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager_->QueuedCount(), 1u);
    EXPECT_EQ(manager_->StackedCount(), 0u);
    first->Answer("1");
    SampleDialog* second = WaitShown("second");
    ASSERT_NE(second, nullptr);
    second->Answer("2");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"first", "1"}, {"second", "2"}}));
}

TEST_F(DialogManagerTest, ADeferredDialogWaitsForTheQueueAndTheStackToEmpty) {
    ASSERT_NE(Open(SampleScenes::Notice, "open"), nullptr);
    ASSERT_NE(Open(SampleScenes::Question, "stacking"), nullptr);
    manager_->EnqueueDeferred(Make(SampleScenes::Question, "later"));
    EXPECT_EQ(manager_->DeferredCount(), 1u);
    // Closing the top dialog uncovers the stacked one, which goes ahead of the deferred one, so
    // DeferredCount is still 1 after it has come back.
    manager_->Current()->Close();
    SampleDialog* open = WaitShown("open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(manager_->DeferredCount(), 1u);
    open->Close();
    SampleDialog* later = WaitShown("later");
    ASSERT_NE(later, nullptr);
    later->Close();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"stacking", ""}, {"open", ""}, {"later", ""}}));

    // Asked for the moment a dialog has closed, with another still stacked and nothing on
    // screen: the deferred dialog waits until the stacked one has closed too.
    answers_.clear();
    ASSERT_NE(Open(SampleScenes::Notice, "bottom"), nullptr);
    // Built by hand because its callback has to make a request itself, while the one from Make
    // just records.
    auto top = std::make_shared<Request>(
        SampleScenes::Question, std::any(std::string("top")),
        [this](orvo::DialogBase*, const std::any&) {
            answers_.push_back({"top", ""});
            manager_->EnqueueDeferred(Make(SampleScenes::Question, "after"));
        });
    manager_->Enqueue(top);
    ASSERT_NE(WaitShown("top"), nullptr);
    manager_->Current()->Close();
    SampleDialog* bottom = WaitShown("bottom");
    ASSERT_NE(bottom, nullptr);
    // The request made inside the callback must still be waiting after "bottom" has returned to
    // the screen.
    EXPECT_EQ(manager_->DeferredCount(), 1u);
    bottom->Close();
    SampleDialog* after = WaitShown("after");
    ASSERT_NE(after, nullptr);
    after->Close();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"top", ""}, {"bottom", ""}, {"after", ""}}));
}

TEST_F(DialogManagerTest, CancellingByNameDropsOrReportsWhereverTheDialogIs) {
    // Queued, with notify: the callback runs once with no dialog when the queue reaches it.
    manager_->Enqueue(Make(SampleScenes::Notice, "shown"));
    manager_->Enqueue(Make(SampleScenes::Question, "queued"));
    // Cancel goes by the scene's name and not by the title, so the two requests use different
    // scenes to be cancelled separately.
    manager_->Cancel(SampleScenes::Question, true);
    SampleDialog* shown = WaitShown("shown");
    ASSERT_NE(shown, nullptr);
    // On screen, without notify: it closes and nothing is reported.
    manager_->Cancel(SampleScenes::Notice, false);
    ASSERT_TRUE(Settle());
    // The single entry belongs to the queued request, which was cancelled with notify. The dialog
    // that was on screen adds none.
    EXPECT_EQ(answers_, (std::vector<Answer>{{"null", ""}}));
    EXPECT_FALSE(shade_->IsShown());
}

// The lower dialog is cancelled while it is stacked. When the top one closes, it must be unloaded
// and reported without returning to the screen, and the deferred dialog follows.
TEST_F(DialogManagerTest, CancelledStackedDialogsUnloadWithoutBecomingCurrent) {
    SampleDialog* bottom = Open(SampleScenes::Notice, "bottom");
    ASSERT_NE(bottom, nullptr);
    SampleDialog* top = Open(SampleScenes::Question, "top");
    ASSERT_NE(top, nullptr);
    manager_->EnqueueDeferred(Make(SampleScenes::Question, "deferred"));
    manager_->Cancel(SampleScenes::Notice, true);
    // Taken while the dialog is still loaded, so that the later comparisons do not touch the
    // dialog itself.
    const engine::Scene bottomScene = bottom->gameObject().scene();
    top->Answer("t");
    // Watched on each check of the loop, because a dialog that was current for just a moment would
    // go unnoticed by a look at the end.
    bool currentWasUnloading = false;
    ASSERT_TRUE(RunUntil([&] {
        orvo::DialogBase* current = manager_->Current();
        if (current != nullptr && current->gameObject().scene() == bottomScene)
            currentWasUnloading = true;
        auto* shown = dynamic_cast<SampleDialog*>(current);
        return shown != nullptr && shown->title == "deferred";
    }));
    EXPECT_FALSE(currentWasUnloading);
    EXPECT_FALSE(bottomScene.IsValid());
    manager_->Current()->Close();
    ASSERT_TRUE(Settle());
    // The cancelled dialog is reported in its turn, after the top one and before the deferred one.
    EXPECT_EQ(answers_, (std::vector<Answer>{{"top", "t"}, {"bottom", ""}, {"deferred", ""}}));
}

// The show's end must not switch off the animator the close is playing its hide on.
TEST_F(DialogManagerTest, ADialogClosedDuringItsShowStillCloses) {
    manager_->Enqueue(Make(SampleScenes::Notice, "quick"));
    // Stops as soon as a dialog is current. WaitShown would wait for the end of the show, which is
    // too late for this test.
    ASSERT_TRUE(RunUntil([&] { return manager_->Current() != nullptr; }));
    ASSERT_FALSE(director_->Requests().empty());  // the show is still running
    EXPECT_TRUE(static_cast<SampleDialog*>(manager_->Current())->Answer("early"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"quick", "early"}}));
}

// A failed open must not hold up what follows: its callback runs without a dialog, recorded as
// "null", and the next request opens as usual. Input and shade are checked at the end because both
// change during an opening and have to be put back even when no dialog appears.
TEST_F(DialogManagerTest, AnUnknownDialogSceneEndsCleanly) {
    engine::LogCapture log;
    manager_->Enqueue(Make("No Such Dialog", "missing"));
    SampleDialog* next = Open(SampleScenes::Notice, "next");
    ASSERT_NE(next, nullptr);
    next->Close();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"null", ""}, {"next", ""}}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "could not be opened"));
    EXPECT_TRUE(game_->IsInputEnabled());
    EXPECT_FALSE(shade_->IsShown());
}

// Two dialogs from one scene share its name, so the number added to each opening is what tells
// them apart. Each request's close must carry the numbered name of its own scene; by the plain
// name, closing the upper dialog could take away the lower one's scene.
TEST_F(DialogManagerTest, TwoOpeningsOfOneDialogSceneEachCloseTheirOwnScene) {
    SampleDialog* one = Open(SampleScenes::Notice, "one");
    ASSERT_NE(one, nullptr);
    SampleDialog* two = Open(SampleScenes::Notice, "two");
    ASSERT_NE(two, nullptr);
    const engine::Scene first = one->gameObject().scene();
    const engine::Scene second = two->gameObject().scene();
    EXPECT_EQ(first.name(), std::string(SampleScenes::Notice) + " #1");
    EXPECT_EQ(second.name(), std::string(SampleScenes::Notice) + " #2");
    EXPECT_EQ(two->request->closeRequest->name, second.name());
    two->Close();
    ASSERT_EQ(WaitShown("one"), one);
    EXPECT_FALSE(second.IsValid());
    // The lower scene must survive the unloading of the upper one.
    EXPECT_TRUE(first.isLoaded());
    one->Close();
    ASSERT_TRUE(Settle());
    StepFrames(2);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(answers_, (std::vector<Answer>{{"two", ""}, {"one", ""}}));
}

// Cancelling during the load does not stop it. The dialog still opens with its request marked as
// Dropped, and the mark shows its effect at the close, when the callback is not run.
TEST_F(DialogManagerTest, CancellingADialogWhileItLoadsMarksItWhenItIsReady) {
    manager_->Enqueue(Make(SampleScenes::Notice, "loading"));
    manager_->Cancel(SampleScenes::Notice, false);
    SampleDialog* dialog = WaitShown("loading");  // it still opens
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->request->cancelState, orvo::DialogCancelState::Dropped);
    dialog->Close();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(answers_.empty());
}

TEST_F(DialogManagerTest, DialogsPlayTheHostsOpenAndCloseSounds) {
    // Eight zero samples are enough, since the test compares the clips' names and not their sound.
    auto open = std::make_shared<engine::AudioClip>("open", 1, 8000, std::vector<short>(8, 0));
    auto close = std::make_shared<engine::AudioClip>("close", 1, 8000, std::vector<short>(8, 0));
    // With one clip in each list the played name is certain, however a clip is picked from the
    // list.
    orvo::Game::DialogOpenSounds = {open};
    orvo::Game::DialogCloseSounds = {close};
    std::vector<std::string> played;
    orvo::SceneSound::PlaySound = [&](const std::shared_ptr<engine::AudioClip>& clip) {
        played.push_back(clip->name());
    };
    SampleDialog* dialog = Open(SampleScenes::Notice, "loud");
    ASSERT_NE(dialog, nullptr);
    dialog->Close();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(played, (std::vector<std::string>{"open", "close"}));
    // An empty sound name plays nothing.
    played.clear();
    const std::string none;
    // Passing a pointer to an empty name differs from leaving the argument out, as Make does:
    // without it the host's sounds are played, as in the first half. The callback is null, so
    // answers_ is not used here.
    manager_->Enqueue(std::make_shared<Request>(SampleScenes::Notice, std::any(), nullptr,
                                                Request::DefaultResult(), nullptr, nullptr, &none,
                                                &none));
    // This request carries no title for WaitShown to look for, so the test waits for any current
    // dialog.
    ASSERT_TRUE(RunUntil([&] { return manager_->Current() != nullptr; }));
    manager_->Current()->Close();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(played.empty());
}

// The exception must come before the dialog is marked as closed. Otherwise the later Close, with
// the real request back in place, would be taken for a repeated one and the dialog would stay on
// screen.
TEST_F(DialogManagerTest, ClosingADialogWithoutAnyRequestToTakeItAwayThrows) {
    SampleDialog* dialog = Open(SampleScenes::Notice, "bare");
    ASSERT_NE(dialog, nullptr);
    // Holds on to the real request while the dialog points at the bare one; it is put back so that
    // the dialog can be closed.
    auto keep = dialog->request;
    auto bare = std::make_shared<orvo::DialogRequest>();
    dialog->request = bare;
    EXPECT_THROW(dialog->Close(), engine::NullReferenceException);
    EXPECT_FALSE(dialog->closed);
    dialog->request = keep;
    dialog->Close();
    ASSERT_TRUE(Settle());
}

// A scene whose root is a screen's, or that has no root at all, opens no dialog: nothing becomes
// current, the queue goes on and the scene is left loaded.
TEST_F(DialogManagerTest, ADialogSceneWithoutADialogRootAnswersAtOnceAndTheQueueGoesOn) {
    // Registered for this test alone and removed at its end. The scene has a root object, but none
    // with a dialog on it.
    engine::SceneManager::RegisterScene("Rootless Dialog", [](engine::Scene) {
        engine::GameObject::Create("Nothing Here")->AddComponent<engine::RectTransform>();
    });
    for (const char* scene : {SampleScenes::Screen, "Rootless Dialog"}) {
        answers_.clear();
        // A new capture in each round, so that the first scene's error cannot satisfy the check
        // for the second.
        engine::LogCapture quiet;
        auto odd = Make(scene, "odd");
        manager_->Enqueue(odd);
        manager_->Enqueue(Make(SampleScenes::Notice, "next"));
        // Becomes true if anything but "next" is current during the steps, even for a moment.
        bool currentWasOther = false;
        SampleDialog* next = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            orvo::DialogBase* current = manager_->Current();
            next = dynamic_cast<SampleDialog*>(current);
            if (current != nullptr && (next == nullptr || next->title != "next"))
                currentWasOther = true;
            return next != nullptr && next->title == "next" && manager_->Busy() == nullptr &&
                   director_->Requests().empty();
        })) << scene;
        EXPECT_FALSE(currentWasOther) << scene;
        // The request itself must not be left pointing at a dialog either.
        EXPECT_TRUE(odd->dialog.IsNull()) << scene;
        next->Close();
        ASSERT_TRUE(Settle()) << scene;
        StepFrames(2);
        const engine::Scene left = engine::SceneManager::GetSceneByName(std::string(scene) + " #1");
        EXPECT_TRUE(left.isLoaded()) << scene;
        // The caller of the rootless one hears once, with no dialog, as for a failed open.
        EXPECT_EQ(answers_, (std::vector<Answer>{{"null", ""}, {"next", ""}})) << scene;
        EXPECT_TRUE(quiet.Contains(engine::LogType::Error, "has no dialog root")) << scene;
        EXPECT_FALSE(shade_->IsShown()) << scene;
        EXPECT_TRUE(game_->IsInputEnabled()) << scene;
        // The manager leaves this scene loaded, so the test removes it before the next round.
        engine::SceneManager::UnloadSceneAsync(left);
        StepFrames(2);
    }
    engine::SceneManager::UnregisterScene("Rootless Dialog");
}

// The opened handler runs each time the dialog has been shown, before its OnOpened; the closed
// handler each time it has gone away (hidden under another, or closed), before its callback and
// while its scene is still there.
TEST_F(DialogManagerTest, TheOpenedAndClosedHandlersRunAtTheEndOfEachShowAndHide) {
    // All three callbacks write into one journal, so their order among each other is checked and
    // not just how often each runs.
    std::vector<std::string> journal;
    auto make = [&](const char* scene, const std::string& title) {
        return std::make_shared<Request>(
            scene, std::any(title),
            [&journal, title](orvo::DialogBase*, const std::any&) {
                journal.push_back("answer " + title);
            },
            Request::DefaultResult(),
            [this, &journal, title](engine::Scene opened) {
                auto* dialog = orvo::FindInScene<SampleDialog>(opened);
                // The count is read inside the handler: 0 at the first show and 1 at the return
                // prove that it runs before the dialog counts the opening. A -1 would mean that
                // the scene held no sample dialog.
                journal.push_back("opened " + title + " in " + opened.name() + " after " +
                                  std::to_string(dialog != nullptr ? dialog->openedCount : -1) +
                                  (game_->IsInputEnabled() ? ", input on" : ", input off"));
            },
            [this, &journal, title](engine::Scene closed) {
                // Records whether the scene is still loaded at this point, so a handler that ran
                // after the unload would show up as ", gone".
                journal.push_back("closed " + title + " in " + closed.name() +
                                  (closed.isLoaded() ? ", loaded" : ", gone") +
                                  (game_->IsInputEnabled() ? ", input on" : ", input off"));
            });
    };
    SampleDialog* below = Open(make(SampleScenes::Notice, "below"), "below");
    ASSERT_NE(below, nullptr);
    SampleDialog* above = Open(make(SampleScenes::Question, "above"), "above");
    ASSERT_NE(above, nullptr);
    above->Close();
    ASSERT_EQ(WaitShown("below"), below);
    below->Close();
    ASSERT_TRUE(Settle());
    // Openings are numbered separately for each scene name, so both dialogs are #1.
    const std::string notice = std::string(SampleScenes::Notice) + " #1";
    const std::string question = std::string(SampleScenes::Question) + " #1";
    // Being hidden under another dialog counts as closed for the handler but gives no answer.
    // "closed below" therefore appears twice, and "answer below" once, at the very end.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "opened below in " + notice + " after 0, input on",
                           "closed below in " + notice + ", loaded, input on",
                           "opened above in " + question + " after 0, input on",
                           "closed above in " + question + ", loaded, input on",
                           "answer above",
                           "opened below in " + notice + " after 1, input on",
                           "closed below in " + notice + ", loaded, input on",
                           "answer below",
                       }));
}

// Close, and Dismiss which is the same, take the dialog away once however often they are called.
TEST_F(DialogManagerTest, ClosingTwiceClosesTheDialogOnce) {
    // A row holds two calls on the same dialog, as pointers to member functions, and the number of
    // frames stepped between them: 0 makes the second call at once, 3 makes it in the middle of
    // the hide.
    struct Case {
        const char* name;
        void (orvo::DialogBase::*first)();
        void (orvo::DialogBase::*second)();
        int framesBetween;
    };
    const Case cases[] = {
        {"close twice at once", &orvo::DialogBase::Close, &orvo::DialogBase::Close, 0},
        {"close again during the hide", &orvo::DialogBase::Close, &orvo::DialogBase::Close, 3},
        {"dismiss, then close", &orvo::DialogBase::Dismiss, &orvo::DialogBase::Close, 0},
        {"close, then dismiss during the hide", &orvo::DialogBase::Close,
         &orvo::DialogBase::Dismiss, 3},
    };
    for (const Case& c : cases) {
        answers_.clear();
        // The row's name doubles as the dialog's title, which is why it returns in the expected
        // answer.
        SampleDialog* dialog = Open(SampleScenes::Notice, c.name);
        ASSERT_NE(dialog, nullptr) << c.name;
        (dialog->*c.first)();
        EXPECT_TRUE(dialog->closed) << c.name;
        StepFrames(c.framesBetween);
        // Stops the test if the hide is already over, because the second call would then no longer
        // meet a closing dialog.
        ASSERT_FALSE(director_->Requests().empty()) << c.name << ": the hide is still running";
        // Created after the first call, so it counts just the warnings of the second. A repeated
        // close must be silent, unlike one refused because the dialog is being hidden for another.
        engine::LogCapture log;
        (dialog->*c.second)();
        EXPECT_EQ(dialog->closeCount, 1) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << c.name;
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(answers_, (std::vector<Answer>{{c.name, ""}})) << c.name;
    }
}

// The sample scenes' widgets under real touches: the screen's button, whose reaction its
// builder wired, and the notice's scrolling list.
class SampleWidgetsTest : public DialogManagerTest {
  protected:
    // Screen and Application hold state for the whole process. It is set up here and reset in the
    // destructor, so that the frame rate chosen for these tests does not reach later ones.
    SampleWidgetsTest() : input_(runtime()), physics2d_(runtime()), gestures_(runtime()) {
        engine::Screen::Reset();
        engine::Application::SetTargetFrameRate(-1);
    }
    ~SampleWidgetsTest() override {
        engine::Screen::Reset();
        engine::Application::Reset();
    }

    // Converts the component's place in the world to the point on the screen where a finger would
    // touch it, through the game's screen camera.
    engine::Vector2 OnScreen(const engine::Component& component) const {
        return game_->screenCamera->WorldToScreenPoint(component.transform().position());
    }
    // Each phase gets a frame of its own, so the drivers see a press before its release. The same
    // finger index is used for the whole gesture.
    void Touch(engine::TouchPhase phase, engine::Vector2 at) {
        engine::Input::InjectTouch(0, phase, at);
        StepFrames(1);
    }

  private:
    // Destroyed before the base fixture whose runtime() they were given, in the reverse of this
    // order.
    engine::InputDriver input_;
    engine::Physics2DDriver physics2d_;
    engine::GestureDriver gestures_;
};

// Starts from a loaded screen and not from a request: the touch on the button is what opens the
// notice. The dialog's title is the button's name, which is how WaitShown recognizes it.
TEST_F(SampleWidgetsTest, TheScreensButtonOpensTheNoticeWithAScrollingList) {
    auto show = std::make_shared<orvo::SceneShowRequest>(SampleScenes::Screen, std::any(), "Show",
                                                         nullptr, "", true);
    director_->Load(show);
    ASSERT_TRUE(RunDirector());
    auto* button = Find<orvo::Button>(std::string(SampleScenes::Screen) + " #1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject().name(), SampleScenes::NoticeButton);
    // A few idle frames show that the button opens nothing until it is touched.
    StepFrames(5);
    EXPECT_EQ(manager_->Current(), nullptr);

    const engine::Vector2 at = OnScreen(*button);
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Ended, at);
    SampleDialog* dialog = WaitShown(SampleScenes::NoticeButton);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject().scene().name(), std::string(SampleScenes::Notice) + " #1");

    // The list fills its view, and so do its sliced sprite (at its mesh scale of 2) and its hit
    // area; a drag upwards scrolls it up, never sideways.
    auto* list = orvo::FindInScene<orvo::ScrollArea>(dialog->gameObject().scene());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ViewSize(), engine::Vector2(300.0f, 200.0f));
    // A view of 300 by 200 at a mesh scale of 2 needs a sprite of 150 by 100.
    EXPECT_EQ(list->GetComponent<engine::SlicedSprite>()->dimensions(),
              engine::Vector2(150.0f, 100.0f));
    const engine::Vector2 from = OnScreen(*list);
    const engine::Vector3 start = list->transform().localPosition();
    Touch(engine::TouchPhase::Began, from);
    // Moves the finger in three steps to 10, 20 and 30 above the starting point, so the list has
    // to add up several moves.
    for (int i = 1; i <= 3; ++i)
        Touch(engine::TouchPhase::Moved,
              from + engine::Vector2(0.0f, 10.0f * static_cast<float>(i)));
    const engine::Vector3 moved = list->transform().localPosition();
    const engine::Camera& camera = *game_->screenCamera;
    // The finger moves in screen units and the list in world units. Converting both ends of the
    // drag and subtracting gives the expected distance, and the camera's own position cancels out.
    const float fingerUp = camera.ScreenToWorldPoint({from.x, from.y + 30.0f, 0.0f}).y -
                           camera.ScreenToWorldPoint({from.x, from.y, 0.0f}).y;
    EXPECT_NEAR(moved.y - start.y, fingerUp, 1e-3f);
    // Compared exactly, since a vertical drag must leave x untouched; y went through the camera's
    // conversion and gets a small tolerance.
    EXPECT_EQ(moved.x, start.x);
    // Released where the last move ended, so the release adds no distance of its own.
    Touch(engine::TouchPhase::Ended, from + engine::Vector2(0.0f, 30.0f));

    EXPECT_TRUE(dialog->Answer("done"));
    ASSERT_TRUE(Settle());
}

}  // namespace
}  // namespace content
