/*
 * Drives scene requests through the director on a running host and checks what can be seen from
 * outside: scene names, root state, panel scale, input, sounds and the log. A typical test enlists
 * a request with Load or Activate, steps frames until the director's list is empty, then reads the
 * scene and root off the request. Scenes, input and the pending prepared scenes are shared state,
 * so the looping tests unload what they loaded and step two more frames before the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/util/Debug.h"
#include "framework/scenes/PreparedScene.h"
#include "framework/scenes/SceneRequests.h"
#include "tests/content/SceneTestFixture.h"

namespace content {
namespace {

using orvo::SceneDirector;
using orvo::SceneRequest;

// Reads the x scale of the root's first child, which the show and hide states move between 0
// (hidden) and 1 (fully shown). The root must have a child at index 0.
float PanelScale(orvo::SceneRoot& root) {
    return root.transform().GetChild(0)->localScale().x;
}

class SceneDirectorTest : public SceneTest {};

TEST_F(SceneDirectorTest, AScreenLoadsThroughAShowRequestAndLeavesThroughAHideRequest) {
    std::vector<std::string> completed;
    // The last argument asks for input to be switched off while the request runs, which the checks
    // after the load rely on.
    auto show = std::make_shared<orvo::SceneShowRequest>(
        SampleScenes::Screen, std::any(std::string("Title")), "Show",
        [&](engine::Scene scene) { completed.push_back(scene.name()); }, "", true);
    director_->Load(show);
    bool inputOffWhileLoading = false;
    ASSERT_TRUE(RunUntil([&] {
        // Input counts as off only while a request is still listed. RunUntil calls this before
        // each frame, so every state between two frames is sampled.
        if (!director_->Requests().empty() && !game_->IsInputEnabled()) inputOffWhileLoading = true;
        return director_->Requests().empty();
    }));
    EXPECT_TRUE(inputOffWhileLoading);
    EXPECT_TRUE(game_->IsInputEnabled());
    // A loaded scene gets its own name plus a running number, so the first one is found under "
    // #1" and not under the plain name.
    const std::string unique = std::string(SampleScenes::Screen) + " #1";
    EXPECT_EQ(completed, (std::vector<std::string>{unique}));
    auto* screen = Find<SampleScreen>(unique);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title, "Title");
    EXPECT_FALSE(screen->hidden);
    EXPECT_FLOAT_EQ(PanelScale(*screen), 1.0f);
    // The animator runs only while a request on the root runs.
    EXPECT_FALSE(screen->animator->enabled());
    // The loaded scene was merged away into the uniquely named one.
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(SampleScenes::Screen).IsValid());

    auto hide = std::make_shared<orvo::SceneHideRequest>(show->Scene(), "Hide", nullptr, "", true);
    // Load takes requests that name a scene, while Activate takes one bound to a scene already
    // loaded and returns whether it was enlisted.
    ASSERT_TRUE(director_->Activate(hide));
    // Three frames bring the hide into its transition without ending it, so the animator is on and
    // input is off at this point.
    StepFrames(3);
    EXPECT_TRUE(screen->animator->enabled());
    EXPECT_FALSE(game_->IsInputEnabled());
    ASSERT_TRUE(RunDirector());
    EXPECT_TRUE(game_->IsInputEnabled());
    // The hide unloads its scene at the end. The unload is asynchronous, so the name lookup is
    // checked two frames later, and screen must not be read from then on.
    StepFrames(2);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(unique).IsValid());
}

TEST_F(SceneDirectorTest, ASwapFreezesTheEnteringScreenUntilTheLeavingOneHasHidden) {
    auto first = std::make_shared<orvo::SceneShowRequest>(SampleScenes::Screen, std::any(), "Show",
                                                          nullptr, "", true);
    director_->Load(first);
    ASSERT_TRUE(RunDirector());
    orvo::SceneRoot* leaving = first->Root();
    ASSERT_NE(leaving, nullptr);
    // The handle is copied because the handler below and the last checks need it after the first
    // request's work is over.
    const engine::Scene leavingScene = first->Scene();

    auto swap = std::make_shared<orvo::SceneSwapRequest>(
        SampleScenes::OtherScreen, leaving, "Hide", "Show", std::any(),
        [leavingScene](engine::Scene) { engine::SceneManager::UnloadSceneAsync(leavingScene); }, "",
        true);
    director_->Load(swap);
    // A negative value means that no scale was taken yet. If the moment is missed, -1 stays and
    // the comparison with 0 fails.
    float enteringScaleWhenLeftHidden = -1.0f;
    ASSERT_TRUE(RunUntil([&] {
        // Takes the scale once, at the first sample where the old screen is hidden and the new
        // root exists. The sign test comes first so that leaving is not read again after that,
        // since the swap's handler unloads its scene.
        if (enteringScaleWhenLeftHidden < 0.0f && leaving->hidden && swap->Root() != nullptr)
            enteringScaleWhenLeftHidden = PanelScale(*swap->Root());
        return director_->Requests().empty();
    }));
    // The entering panel is still at its closed scale when the other one has just hidden, so its
    // show has not moved it yet.
    EXPECT_FLOAT_EQ(enteringScaleWhenLeftHidden, 0.0f);
    ASSERT_NE(swap->Root(), nullptr);
    EXPECT_FLOAT_EQ(PanelScale(*swap->Root()), 1.0f);
    EXPECT_FALSE(swap->Root()->hidden);
    EXPECT_TRUE(game_->IsInputEnabled());
    StepFrames(2);
    EXPECT_FALSE(leavingScene.IsValid());
    // Numbers count per scene name: OtherScreen gets #1 although a Screen was loaded before it.
    EXPECT_EQ(swap->Scene().name(), std::string(SampleScenes::OtherScreen) + " #1");
}

TEST_F(SceneDirectorTest, AReturnHidesThisScreenThenShowsTheOtherAgain) {
    auto under = std::make_shared<orvo::SceneShowRequest>(SampleScenes::Screen, std::any(), "Show",
                                                          nullptr, "", true);
    auto over = std::make_shared<orvo::SceneShowRequest>(SampleScenes::OtherScreen, std::any(),
                                                         "Show", nullptr, "", true);
    director_->Load(under);
    director_->Load(over);
    // Both loads run side by side, and this waits until the list holds neither of them.
    ASSERT_TRUE(RunDirector());
    orvo::SceneRoot* back = under->Root();
    orvo::SceneRoot* leaving = over->Root();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(leaving, nullptr);
    const engine::Scene leavingScene = over->Scene();
    // The return takes the root to come back to and then the states in the order show, hide. The
    // swap above takes hide before show, so the two are easy to mix up.
    auto ret = std::make_shared<orvo::SceneReturnRequest>(leavingScene, back, "Show", "Hide",
                                                          nullptr, "", true);
    ASSERT_TRUE(director_->Activate(ret));
    // The other screen's show starts only once this one has hidden.
    bool shownBeforeHidden = false;
    ASSERT_TRUE(RunUntil([&] {
        // The screen underneath rests at scale 1, so a value below 1 means that its show has
        // begun. With the leaving panel at 0.5 and the other still at 1.0 the flag stays false;
        // 0.5 and 0.2 would set it, as long as leaving is not hidden.
        if (!leaving->hidden && PanelScale(*back) < 1.0f && PanelScale(*leaving) < 1.0f)
            shownBeforeHidden = true;
        return director_->Requests().empty();
    }));
    EXPECT_FALSE(shownBeforeHidden);
    EXPECT_FALSE(back->hidden);
    EXPECT_FLOAT_EQ(PanelScale(*back), 1.0f);
    EXPECT_FALSE(back->animator->enabled());
    EXPECT_TRUE(game_->IsInputEnabled());
    // No handler was passed, so the return itself unloads the leaving scene; in the swap test the
    // handler does that.
    StepFrames(2);
    EXPECT_FALSE(leavingScene.IsValid());
}

// Hand a request over as a temporary, the way a screen change is written, keeping only a weak view
// of it: whatever keeps it alive afterwards is the director's doing.
std::shared_ptr<SceneRequest> Temporary(std::shared_ptr<SceneRequest> made,
                                        std::weak_ptr<SceneRequest>& view) {
    // A weak view does not own the request, so expired() later tells whether anything besides the
    // test still holds it.
    view = made;
    return made;
}

// Locking keeps the request alive for the length of the call. A request that was already released
// counts as not running.
bool Runs(const SceneDirector& director, const std::weak_ptr<SceneRequest>& view) {
    const std::shared_ptr<SceneRequest> request = view.lock();
    return request != nullptr && director.IsRunning(*request);
}

TEST_F(SceneDirectorTest, TransitionModesOrderTheUnloadAndTheLoad) {
    struct Case {
        orvo::TransitionMode mode;
        // This and the next field are compared right after LoadWithTransition returns, before a
        // frame is stepped, so they tell which request is enlisted at once and which is held back.
        bool leavingRunsAtOnce;
        bool enteringRunsAtOnce;
        // Unset where the two run side by side and either may end first.
        std::optional<bool> leavingGoneBeforeEntering;
    };
    // With LeaveFirst the old scene is gone when the new one reports in, so leavingLoadedAtEntry
    // must be !true = false. With EnterFirst it must be !false = true.
    const Case cases[] = {
        {orvo::TransitionMode::Simultaneous, true, true, std::nullopt},
        {orvo::TransitionMode::LeaveFirst, true, false, true},
        {orvo::TransitionMode::EnterFirst, false, true, false},
        {static_cast<orvo::TransitionMode>(7), true, false, true},  // unknown: as LeaveFirst
    };
    for (const Case& c : cases) {
        const int mode = static_cast<int>(c.mode);
        auto first = std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr,
                                                         "", true);
        director_->Load(first);
        ASSERT_TRUE(RunDirector());
        const engine::Scene current = first->Scene();
        bool leavingLoadedAtEntry = false;
        engine::Scene entered;
        std::weak_ptr<SceneRequest> leaving;
        std::weak_ptr<SceneRequest> entering;
        // A loader bound to a loaded scene unloads it at its end, which makes it the leaving
        // request here. Both requests are built in the call so that the test keeps no owning
        // pointer to either.
        director_->LoadWithTransition(
            Temporary(std::make_shared<orvo::SceneLoader>(current, nullptr, "", true), leaving),
            Temporary(std::make_shared<orvo::SceneLoader>(
                          SampleScenes::OtherScreen, std::any(),
                          [&](engine::Scene scene) {
                              // Runs when the entering request completes, which is the moment at
                              // which the order of unload and load can be told apart.
                              leavingLoadedAtEntry = current.isLoaded();
                              entered = scene;
                          },
                          "", true),
                      entering),
            c.mode);
        // The test holds weak views alone, so a live request must be owned by the director's side,
        // even the one that waits for its turn.
        EXPECT_FALSE(leaving.expired()) << mode << ": the leaving request is kept until it ran";
        EXPECT_FALSE(entering.expired()) << mode << ": the entering request is kept until it ran";
        EXPECT_EQ(Runs(*director_, leaving), c.leavingRunsAtOnce) << mode;
        EXPECT_EQ(Runs(*director_, entering), c.enteringRunsAtOnce) << mode;
        ASSERT_TRUE(RunDirector());
        StepFrames(2);
        if (c.leavingGoneBeforeEntering.has_value()) {
            EXPECT_EQ(leavingLoadedAtEntry, !*c.leavingGoneBeforeEntering) << mode;
        }
        EXPECT_FALSE(current.IsValid()) << mode;
        EXPECT_TRUE(entered.isLoaded()) << mode;
        EXPECT_TRUE(game_->IsInputEnabled()) << mode;
        // Expiry also shows that the waiting request's link to the one before it was dropped, and
        // not just its place in the list.
        EXPECT_TRUE(leaving.expired() && entering.expired()) << mode << ": released once run";
        // The entered scene stays loaded after the transition, so the test removes it before the
        // next mode loads the same scenes.
        engine::SceneManager::UnloadSceneAsync(entered);
        StepFrames(2);
    }
}

// A handler that starts a request while another completes has it stepped in that same pass, so
// a screen change costs no extra frame.
TEST_F(SceneDirectorTest, ARequestStartedByACompletedHandlerIsSteppedInTheSamePass) {
    auto loaded =
        std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr, "", true);
    director_->Load(loaded);
    ASSERT_TRUE(RunDirector());
    struct Case {
        const char* name;
        std::function<std::shared_ptr<SceneRequest>()> make;
        std::function<void(const std::shared_ptr<SceneRequest>&)> start;
    };
    // The activation row comes last for a reason: its loader is bound to the shared scene and
    // unloads it at its end, so a row after it could not bind to that scene again.
    const Case cases[] = {
        {"a load",
         [] {
             return std::make_shared<orvo::SceneLoader>(SampleScenes::OtherScreen, std::any(),
                                                        nullptr, "", true);
         },
         [this](const std::shared_ptr<SceneRequest>& r) { director_->Load(r); }},
        {"an activation of a loaded scene",
         [&] { return std::make_shared<orvo::SceneLoader>(loaded->Scene(), nullptr, "", true); },
         [this](const std::shared_ptr<SceneRequest>& r) { director_->Activate(r); }},
    };
    for (const Case& c : cases) {
        // Made outside the handler, so the test still owns it and can read its state after the
        // handler has returned.
        const std::shared_ptr<SceneRequest> next = c.make();
        // Starts as true so that a handler which does not run at all fails the check below.
        bool steppedBeforeTheHandler = true;
        auto trigger = std::make_shared<orvo::SceneLoader>(
            SampleScenes::OtherScreen, std::any(),
            [&](engine::Scene) {
                c.start(next);
                // Read right after the start call: enlisting a request does not step it yet.
                steppedBeforeTheHandler = next->firstStepDone;
            },
            "", true);
        director_->Load(trigger);
        // Stops as soon as the trigger has left the list, with no further frame stepped. The first
        // step of next, checked below, can therefore have happened only in the pass that completed
        // the trigger.
        ASSERT_TRUE(RunUntil([&] { return !director_->IsRunning(*trigger); })) << c.name;
        EXPECT_FALSE(steppedBeforeTheHandler) << c.name;
        EXPECT_TRUE(director_->IsRunning(*next)) << c.name;
        EXPECT_TRUE(next->firstStepDone) << c.name;
        ASSERT_TRUE(RunDirector()) << c.name;
        engine::SceneManager::UnloadSceneAsync(trigger->Scene());
        // In the activation case both handles name the same scene, which the request has already
        // unloaded, so it is not unloaded a second time.
        if (next->Scene() != loaded->Scene()) engine::SceneManager::UnloadSceneAsync(next->Scene());
        StepFrames(2);
    }
}

// A loader for a scene that is there already is done at its first step, before any start
// action: it never switches input off, and its end switches it on as every request's does.
TEST_F(SceneDirectorTest, ALoaderForALoadedSceneLeavesInputAloneUntilItEnds) {
    // Starting with input on shows that the loader does not switch it off. Starting with it off
    // shows that the first pass does not switch it on either.
    for (const bool inputBefore : {true, false}) {
        auto loaded = std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr,
                                                          "", true);
        director_->Load(loaded);
        ASSERT_TRUE(RunDirector());
        // Set after the load has ended, because the end of that request switches input on and
        // would overwrite the value.
        game_->SetInputEnabled(inputBefore);
        auto bound = std::make_shared<orvo::SceneLoader>(loaded->Scene(), nullptr, "", true);
        ASSERT_TRUE(director_->Activate(bound));
        // The first pass leaves the request listed and input as it was; the second one ends it and
        // switches input on.
        StepFrames(1);
        EXPECT_TRUE(director_->IsRunning(*bound)) << inputBefore;
        EXPECT_EQ(game_->IsInputEnabled(), inputBefore) << inputBefore;
        StepFrames(1);
        EXPECT_FALSE(director_->IsRunning(*bound)) << inputBefore << ": ends on the second pass";
        EXPECT_TRUE(game_->IsInputEnabled()) << inputBefore;
        // Ending a loader that is bound to a scene unloads that scene, which takes these further
        // frames.
        StepFrames(2);
        EXPECT_FALSE(loaded->Scene().IsValid()) << inputBefore;
    }
}

// Each request enables the root's animator while it runs; at its end the animator stops unless
// the root keeps it on.
TEST_F(SceneDirectorTest, TheRootsAnimatorStopsAtARequestsEndOnlyWhenTheRootAsks) {
    for (const bool disable : {true, false}) {
        auto show = std::make_shared<orvo::SceneShowRequest>(SampleScenes::Screen, std::any(),
                                                             "Show", nullptr, "", true);
        // The flag is set from a ready handler because the root does not exist before the scene is
        // loaded, yet the flag must be in place when the request ends.
        show->AddReadyHandler([disable](engine::Scene ready) {
            if (auto* root = orvo::FindInScene<orvo::SceneRoot>(ready))
                root->disableAnimator = disable;
        });
        director_->Load(show);
        ASSERT_TRUE(RunDirector()) << disable;
        orvo::SceneRoot* root = show->Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->animator->enabled(), !disable) << disable;
        // With the animator left on, further frames could still move the panel or report another
        // end; five of them must change nothing.
        StepFrames(5);
        EXPECT_FLOAT_EQ(PanelScale(*root), 1.0f) << disable << ": the ended show stays ended";
        EXPECT_FALSE(root->hidden) << disable;

        auto hide =
            std::make_shared<orvo::SceneHideRequest>(show->Scene(), "Hide", nullptr, "", true);
        // HideRoot deactivates the root's object and keeps the scene loaded, unlike a hide through
        // Activate. The root can therefore be read afterwards, and the test has to unload the
        // scene itself.
        ASSERT_TRUE(director_->HideRoot(*root, hide));
        ASSERT_TRUE(RunDirector()) << disable;
        EXPECT_EQ(root->animator->enabled(), !disable) << disable;
        EXPECT_TRUE(root->hidden) << disable;
        EXPECT_FLOAT_EQ(PanelScale(*root), 0.0f) << disable;
        EXPECT_FALSE(root->gameObject().activeSelf()) << disable;
        engine::SceneManager::UnloadSceneAsync(show->Scene());
        StepFrames(2);
    }
}

TEST_F(SceneDirectorTest, ALeavingRequestThatCannotRunStillLetsTheNewScreenIn) {
    // Takes over the log sink for the whole test, so the expected error lands here and can be
    // searched.
    engine::LogCapture quiet;
    // A default-made scene handle refers to no loaded scene, so the leaving request fails when it
    // is started.
    auto stale = std::make_shared<orvo::SceneLoader>(engine::Scene(), nullptr, "", true);
    auto entering = std::make_shared<orvo::SceneLoader>(SampleScenes::OtherScreen, std::any(),
                                                        nullptr, "", true);
    // LeaveFirst is the mode in which the new screen waits for the old one, so a leaving request
    // that fails must still let the entering one start.
    director_->LoadWithTransition(stale, entering, orvo::TransitionMode::LeaveFirst);
    ASSERT_TRUE(RunDirector());
    EXPECT_TRUE(entering->Scene().isLoaded());
    EXPECT_TRUE(game_->IsInputEnabled());
    EXPECT_TRUE(quiet.Contains(engine::LogType::Error, "is not loaded"));
}

TEST_F(SceneDirectorTest, EveryRequestSwitchesInputBackOnWhenItEndsEvenOneThatLeftItOn) {
    game_->SetInputEnabled(false);
    // The last argument is false, so this request does not switch input off. The test did so
    // beforehand, which makes the switch at the end visible.
    auto loader =
        std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr, "", false);
    director_->Load(loader);
    StepFrames(1);
    EXPECT_FALSE(game_->IsInputEnabled()) << "the request did not touch input while it ran";
    ASSERT_TRUE(RunDirector());
    EXPECT_TRUE(game_->IsInputEnabled());
}

TEST_F(SceneDirectorTest, ANullRequestIsAProgrammingError) {
    const SceneDirector::RequestPtr none;
    auto some =
        std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr, "", true);
    EXPECT_THROW(director_->Activate(none), engine::NullReferenceException);
    EXPECT_THROW(director_->Run(none), engine::NullReferenceException);
    // In each of these two calls the null is the request that the mode would start first. The
    // empty list at the end shows that the valid one was not enlisted either.
    EXPECT_THROW(director_->LoadWithTransition(none, some, orvo::TransitionMode::LeaveFirst),
                 engine::NullReferenceException);
    EXPECT_THROW(director_->LoadWithTransition(some, none, orvo::TransitionMode::EnterFirst),
                 engine::NullReferenceException);
    EXPECT_TRUE(director_->Requests().empty());
}

TEST_F(SceneDirectorTest, AnUnknownSceneEndsItsRequestWithInputBackOn) {
    using Make = std::function<std::shared_ptr<SceneRequest>(orvo::SceneLoadedHandler)>;
    // Factories instead of finished requests, because each round hands its own counting handler to
    // the constructor.
    const std::vector<Make> makes = {
        [](orvo::SceneLoadedHandler h) {
            return std::make_shared<orvo::SceneLoader>("No Such Scene", std::any(), h, "", true);
        },
        [](orvo::SceneLoadedHandler h) {
            return std::make_shared<orvo::SceneShowRequest>("No Such Scene", std::any(), "Show", h,
                                                            "", true);
        },
        [](orvo::SceneLoadedHandler h) {
            // The swap gets no leaving root and is expected to end through the failed load like
            // the other two.
            return std::make_shared<orvo::SceneSwapRequest>("No Such Scene", nullptr, "Hide",
                                                            "Show", std::any(), h, "", true);
        },
    };
    for (std::size_t i = 0; i < makes.size(); ++i) {
        // A fresh capture for each round, so that an error logged by an earlier request cannot
        // satisfy the check.
        engine::LogCapture log;
        int completions = 0;
        auto request = makes[i]([&](engine::Scene) { ++completions; });
        director_->Load(request);
        EXPECT_TRUE(RunDirector(20)) << i;
        // A failed load still completes: the handler runs exactly once, so code waiting on it is
        // not left hanging.
        EXPECT_EQ(completions, 1) << i;
        EXPECT_TRUE(game_->IsInputEnabled()) << i;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "could not be loaded")) << i;
    }
}

TEST_F(SceneDirectorTest, AnEmptySceneNameLogsAndStartsNothing) {
    engine::LogCapture log;
    int completions = 0;
    auto request = std::make_shared<orvo::SceneLoader>(
        "", std::any(), [&](engine::Scene) { ++completions; }, "", true);
    director_->Load(request);
    // Gives a late start or a late handler call five frames to show up. Unlike the unknown scene
    // above, this request is not enlisted and its handler does not run.
    StepFrames(5);
    EXPECT_TRUE(director_->Requests().empty());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // A missing request throws, while a request with an unusable name is logged and dropped.
    EXPECT_THROW(director_->Load(nullptr), engine::NullReferenceException);
}

// A root that has no animator, or is asked for a state it cannot play, finishes at once.
TEST_F(SceneDirectorTest, ATransitionThatCannotPlayEndsAtOnce) {
    // This root has neither an animator nor a child panel, so PanelScale must not be used on it.
    engine::SceneManager::RegisterScene("Still Screen", [](engine::Scene) {
        engine::GameObject::Create("Still")->AddComponent<orvo::ScreenRoot>();
    });
    struct Case {
        const char* scene;
        const char* state;
    };
    for (const Case& c : {Case{"Still Screen", "Show"}, Case{SampleScenes::Screen, ""},
                          Case{SampleScenes::Screen, "No Such State"}}) {
        auto show = std::make_shared<orvo::SceneShowRequest>(c.scene, std::any(), c.state, nullptr,
                                                             "", true);
        director_->Load(show);
        // A frame's wait, the start and load, the transition, then the completion.
        EXPECT_TRUE(RunDirector(6)) << c.scene << " / " << c.state;
        ASSERT_NE(show->Root(), nullptr);
        EXPECT_FALSE(show->Root()->hidden);
        // The hide asks for the same state as the show, so it too has nothing to play and must end
        // within the frame limit.
        auto hide =
            std::make_shared<orvo::SceneHideRequest>(show->Scene(), c.state, nullptr, "", true);
        ASSERT_TRUE(director_->Activate(hide));
        EXPECT_TRUE(RunDirector(6)) << c.scene << " / " << c.state;
        EXPECT_TRUE(game_->IsInputEnabled());
        StepFrames(2);
    }
    // Takes back the registration made above, so the name does not stay behind after this test.
    engine::SceneManager::UnregisterScene("Still Screen");
}

TEST_F(SceneDirectorTest, ARunningRequestIsNotEnlistedTwice) {
    auto show = std::make_shared<orvo::SceneShowRequest>(SampleScenes::Screen, std::any(), "Show",
                                                         nullptr, "", true);
    director_->Load(show);
    ASSERT_TRUE(RunDirector());
    orvo::SceneRoot* root = show->Root();
    auto hide = std::make_shared<orvo::SceneHideRequest>(show->Scene(), "Hide", nullptr, "", true);
    // Enlisted but not stepped yet, so the hide is still running during the three refused calls
    // below.
    ASSERT_TRUE(director_->HideRoot(*root, hide));
    engine::LogCapture log;
    EXPECT_FALSE(director_->Activate(hide));
    EXPECT_FALSE(director_->HideRoot(*root, hide));
    EXPECT_FALSE(director_->ShowRoot(*root, hide));
    // Each refused call returns false and logs one error: Activate, HideRoot and ShowRoot make 3,
    // and the list still holds the one request.
    EXPECT_EQ(log.Count(engine::LogType::Error, "already running"), 3);
    EXPECT_EQ(director_->Requests().size(), 1u);
    ASSERT_TRUE(RunDirector());
    EXPECT_FALSE(root->gameObject().activeSelf());
    // Completed, the same request runs again: the root comes back.
    ASSERT_TRUE(director_->ShowRoot(*root, show));
    ASSERT_TRUE(RunDirector());
    EXPECT_TRUE(root->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(PanelScale(*root), 1.0f);
}

TEST_F(SceneDirectorTest, CompletedHandlersEachRunAfterTheRequestLeftTheList) {
    std::vector<std::string> journal;
    // Declared before it is made because its own handler refers to it. The capture is by
    // reference; a copy of the pointer would make the request own itself and keep it alive.
    std::shared_ptr<SceneRequest> request;
    request = std::make_shared<orvo::SceneLoader>(
        SampleScenes::Screen, std::any(),
        [&](engine::Scene) {
            // The request is taken off the list before its handlers run, so a handler may start it
            // or another request without meeting it there.
            journal.push_back(director_->IsRunning(*request) ? "listed" : "unlisted");
            // A throwing handler must not stop the ones after it: the exception goes to the log
            // and "second" still follows in the journal.
            throw std::runtime_error("handler failed");
        },
        "", true);
    request->AddLoadedHandler([&](engine::Scene) { journal.push_back("second"); });
    engine::LogCapture log;
    director_->Load(request);
    ASSERT_TRUE(RunDirector());
    EXPECT_EQ(journal, (std::vector<std::string>{"unlisted", "second"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "handler failed"));
    EXPECT_TRUE(game_->IsInputEnabled());
}

TEST_F(SceneDirectorTest, TheSameSceneTwiceGetsTwoUniqueNamesAndASoundAtItsStart) {
    int played = 0;
    auto clip = std::make_shared<engine::AudioClip>("click", 1, 8000, std::vector<short>(8, 0));
    // These hooks are static and refer to locals of this test. The fixture's destructor sets them
    // back to null, so a later test does not call into them.
    orvo::SceneSound::LoadClip = [&](const std::string&) { return clip; };
    orvo::SceneSound::PlaySound = [&](const std::shared_ptr<engine::AudioClip>& c) {
        if (c == clip) ++played;
    };
    auto a = std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr, "click",
                                                 false);
    auto b = std::make_shared<orvo::SceneLoader>(SampleScenes::Screen, std::any(), nullptr, "click",
                                                 false);
    director_->Load(a);
    ASSERT_TRUE(RunDirector());
    // The first scene is still loaded at this point, so the second one needs another number and
    // becomes " #2".
    director_->Load(b);
    bool inputOff = false;
    ASSERT_TRUE(RunUntil([&] {
        // Remembers a single frame with input off. Both loaders pass false, so there must be none.
        inputOff = inputOff || !game_->IsInputEnabled();
        return director_->Requests().empty();
    }));
    EXPECT_FALSE(inputOff);
    EXPECT_EQ(a->Scene().name(), std::string(SampleScenes::Screen) + " #1");
    EXPECT_EQ(b->Scene().name(), std::string(SampleScenes::Screen) + " #2");
    // Each of the two loads played the clip once.
    EXPECT_EQ(played, 2);
    // A loader for a scene already loaded is done at its first step: no sound, no input switch.
    auto bound = std::make_shared<orvo::SceneLoader>(a->Scene(), nullptr, "click", true);
    ASSERT_TRUE(director_->Activate(bound));
    ASSERT_TRUE(RunDirector(3));
    EXPECT_EQ(played, 2);
}

// Root types as a game declares them for prepared scenes: the attribute names the scene, and
// subclasses inherit it.
struct NamedScreen : SampleScreen {
    static constexpr orvo::SceneAttribute sceneAttribute{SampleScenes::Screen};
};
// Has no attribute of its own; looking up the static member through this type finds the one in
// NamedScreen.
struct InheritsTheName : NamedScreen {};
struct NamesNothing : SampleScreen {};
// Here the attribute exists but names no scene, which is refused with the same exception as a
// missing one.
struct NamesAnEmptyScene : SampleScreen {
    static constexpr orvo::SceneAttribute sceneAttribute{""};
};

class PreparedSceneTest : public SceneTest {
  protected:
    // The pending list is static and one test ends with an entry still waiting, so it is cleared
    // here to keep the next test from polling it.
    ~PreparedSceneTest() override { orvo::PreparedScene::Pending().clear(); }
};

TEST_F(PreparedSceneTest, ARootTypeWithoutASceneNameIsRefused) {
    EXPECT_THROW(orvo::TypedPreparedScene<NamesNothing>(), engine::ArgumentException);
    EXPECT_THROW(orvo::TypedPreparedScene<NamesAnEmptyScene>(), engine::ArgumentException);
    // The constructor already builds the load request, so the inherited name can be read without
    // loading anything.
    EXPECT_EQ(orvo::TypedPreparedScene<InheritsTheName>().loadRequest->name, SampleScenes::Screen);
}

TEST_F(PreparedSceneTest, APreparedSceneIsShownOnceReadyAndLoadedAndThenStays) {
    auto prepared = std::make_shared<orvo::TypedPreparedScene<NamedScreen>>();
    EXPECT_EQ(prepared->type, std::type_index(typeid(NamedScreen)));
    // Being in the pending list and being loaded are separate steps: the poll looks at this list,
    // and the load has to be started on its own.
    orvo::PreparedScene::Pending().push_back(prepared);
    director_->Load(prepared->loadRequest);
    ASSERT_TRUE(RunDirector());
    const engine::Scene loaded = prepared->showRequest->Scene();
    ASSERT_TRUE(loaded.isLoaded()) << "the load handed its scene to the show request";
    // The show request was made before there was a scene. It gets the handle when the load
    // completes, so the load must end before the show can run.
    EXPECT_EQ(loaded, prepared->loadRequest->Scene());

    // Not ready: it waits.
    orvo::PreparedScene::PollPending();
    EXPECT_EQ(orvo::PreparedScene::Pending().size(), 1u);
    EXPECT_TRUE(director_->Requests().empty());

    // With the scene loaded and the flag set, one poll both removes the entry and enlists its show
    // request.
    prepared->ready = true;
    orvo::PreparedScene::PollPending();
    EXPECT_TRUE(orvo::PreparedScene::Pending().empty());
    EXPECT_TRUE(director_->IsRunning(*prepared->showRequest));
    auto* screen = Find<SampleScreen>(loaded.name());
    ASSERT_NE(screen, nullptr);
    StepFrames(3);
    EXPECT_TRUE(screen->animator->enabled()) << "the show plays on the root";
    ASSERT_TRUE(RunDirector());
    EXPECT_FALSE(screen->hidden);
    EXPECT_FLOAT_EQ(PanelScale(*screen), 1.0f);
    // A show bound to a loaded scene leaves it loaded, whereas a plain loader bound to one unloads
    // it at its end.
    StepFrames(3);
    EXPECT_TRUE(loaded.isLoaded()) << "a shown scene is not unloaded at the end of its show";
}

TEST_F(PreparedSceneTest, AReadySceneThatIsNotLoadedYetWaits) {
    auto prepared = std::make_shared<orvo::TypedPreparedScene<NamedScreen>>();
    prepared->ready = true;
    orvo::PreparedScene::Pending().push_back(prepared);
    // The load request was not started. Polling neither starts it nor drops the entry, so being
    // ready is not enough.
    orvo::PreparedScene::PollPending();
    EXPECT_EQ(orvo::PreparedScene::Pending().size(), 1u);
    EXPECT_TRUE(director_->Requests().empty());
}

}  // namespace
}  // namespace content
