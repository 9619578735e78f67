/*
 * Drives the Game host through its whole life in a headless runtime: creation from a registered
 * prefab, pause, resume, quit, destruction and replacement. The delegate on the host and handlers
 * on its events write words to one shared journal, and tests compare that journal to check both
 * what ran and in which order. Other tests cover what hangs on the host: managers, the input
 * switch, stepped actions and audio clips. Journal, prefab and host are reached through static
 * state, so scopes set them up and clear them around each test.
 */
#include "framework/core/Game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gesture/GestureManager.h"
#include "engine/resource/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/HeadlessRuntime.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/InputSwitch.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/GameObjectTarget.h"
#include "tests/framework/tween/ActionFakes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HostScope.h"

namespace orvo {
namespace {

using Journal = std::vector<std::string>;

// One journal serves the whole process, because the delegate is created by the prefab and a test
// has no chance to hand it a journal of its own.
Journal& TheJournal() {
    static Journal journal;
    return journal;
}

// Swapping with an empty vector returns the entries and clears the journal in one step, so each
// call yields just what was written since the last one.
Journal TakeJournal() {
    Journal taken;
    taken.swap(TheJournal());
    return taken;
}

// Hooks write lower-case words and RecordEvents writes capitalised ones, so "pause" followed by
// "Paused" shows that the hook ran before the event.
class RecordingDelegate : public GameDelegate {
  public:
    void OnStart() override { TheJournal().push_back("start"); }
    void OnResume() override { TheJournal().push_back("resume"); }
    void OnPause() override { TheJournal().push_back("pause"); }
    void OnQuit() override { TheJournal().push_back("quit"); }
};

class SceneDirectorStandIn : public engine::MonoBehaviour {};

const std::string kHostPath(Game::HostPrefabPath);

void RegisterHost(bool withGame = true, bool withInput = true) {
    // The flags are captured by value because the builder runs later, when the prefab is loaded or
    // instantiated, after this function has returned.
    engine::Resources::RegisterPrefab(kHostPath, [=](engine::GameObject& root) {
        if (withInput) root.AddComponent<InputSwitch>();
        root.AddComponent<RecordingDelegate>();
        // Added last, so the input switch and the delegate are already on the object when Game
        // joins it.
        if (withGame) root.AddComponent<Game>();
    });
}

// The test host around a test, with an empty journal at both ends.
class HostScope {
  public:
    HostScope() { TakeJournal(); }
    ~HostScope() { TakeJournal(); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

  private:
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so the journal is cleared while the host registration is in place.
    testing::HostScope host_{[] { RegisterHost(); }};
};

class GameTest : public engine::EngineTest {
  protected:
    HostScope host_;
};

// Record the host's events in the journal beside the delegate's hooks.
void RecordEvents(Game& game) {
    game.Resumed.Add([] { TheJournal().push_back("Resumed"); });
    game.Paused.Add([] { TheJournal().push_back("Paused"); });
    game.Quitting.Add([] { TheJournal().push_back("Quitting"); });
}

TEST_F(GameTest, TheFirstHostRegistersItselfInitializesTheRootAndStartsTheApp) {
    // With no host yet the app counts as paused; the first Instance call is what changes that.
    EXPECT_TRUE(Game::IsPaused());
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    // The new host's Awake ran, and started the app, before Instance returned.
    EXPECT_EQ(TakeJournal(), (Journal{"start", "resume"}));
    EXPECT_FALSE(Game::IsPaused());
    EXPECT_EQ(Game::HostObject(), &game->gameObject());
    EXPECT_EQ(game->gameObject().scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(FrameworkRoot::Instance()->IsInitialized());
    EXPECT_EQ(Game::Instance(), game);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Game>().size(), 1u);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(Game::DialogPlaneDistance, -15);
}

TEST_F(GameTest, AHostInALoadedSceneDestroysItselfAndLeavesTheFirstUntouched) {
    Game* game = Game::Instance();
    TakeJournal();
    engine::Handle<engine::GameObject> second;
    engine::SceneManager::RegisterScene("scene with a host", [&](engine::Scene) {
        // Builds a second host while the scene loads, with the first one already registered. The
        // handle lets the test see later that the object is gone.
        second = engine::Object::Instantiate(*engine::Resources::Load<engine::Prefab>(kHostPath));
    });
    bool inactiveWhenLoaded = false;
    bool pendingDestroyWhenLoaded = false;
    // The state is sampled when the scene reports itself loaded. By the time StepFrames returns
    // the second host has been destroyed and could not be asked.
    engine::SceneManager::sceneLoaded().Add([&](engine::Scene, engine::LoadSceneMode) {
        inactiveWhenLoaded = !second->activeSelf();
        pendingDestroyWhenLoaded = second->IsPendingDestroy();
    });
    engine::SceneManager::LoadSceneAsync("scene with a host", engine::LoadSceneMode::Additive);
    StepFrames(2);
    EXPECT_TRUE(inactiveWhenLoaded);
    EXPECT_TRUE(pendingDestroyWhenLoaded);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("scene with a host").isLoaded());
    EXPECT_EQ(Game::Instance(), game);
    EXPECT_EQ(Game::HostObject(), &game->gameObject());
    EXPECT_FALSE(Game::IsPaused());
    EXPECT_TRUE(TakeJournal().empty());
    // The first host still runs its own delegate.
    runtime().SendApplicationPause(true);
    // A single "pause" shows that only the first host's delegate answered; a surviving second host
    // would have added another.
    EXPECT_EQ(TakeJournal(), Journal{"pause"});
    engine::SceneManager::UnregisterScene("scene with a host");
}

struct LifecycleCase {
    const char* name;
    // Sent in order to the same host, with the journal collected after each one.
    std::vector<std::function<void(engine::Runtime&, Game&)>> messages;
    Journal expected;  // "|" closes each message
    bool pausedAfter;
};

void Background(engine::Runtime& r, Game&) {
    r.SendApplicationPause(true);
}
void Foreground(engine::Runtime& r, Game&) {
    r.SendApplicationPause(false);
}
void QuitApp(engine::Runtime& r, Game&) {
    r.SendApplicationQuit();
}
void CallQuit(engine::Runtime&, Game& g) {
    g.Quit();
}

// Each case needs a runtime of its own: an app quits only once.
TEST(GameLifecycleTest, StepsRunTheHookThenTheEventOncePerStateChange) {
    // "pause twice" gives "pause", "Paused", "|" for the first message and a lone "|" for the
    // second, which changes nothing. An app quit while running pauses first, and one already
    // paused goes straight to "quit". Calling Quit directly skips the pause step, so the app is
    // not paused afterwards, and it repeats its hook and event on each call.
    const std::vector<LifecycleCase> cases = {
        {"pause twice", {Background, Background}, {"pause", "Paused", "|", "|"}, true},
        {"resume while running", {Foreground}, {"|"}, false},
        {"pause, resume twice",
         {Background, Foreground, Foreground},
         {"pause", "Paused", "|", "resume", "Resumed", "|", "|"},
         false},
        {"quit while running", {QuitApp}, {"pause", "Paused", "quit", "Quitting", "|"}, true},
        {"quit while paused",
         {Background, QuitApp},
         {"pause", "Paused", "|", "quit", "Quitting", "|"},
         true},
        {"quit has no guard",
         {CallQuit, CallQuit},
         {"quit", "Quitting", "|", "quit", "Quitting", "|"},
         false},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the runtime so that it is destroyed after it: the prefab stays
        // registered while the runtime goes down, and words written on the way are cleared before
        // the next case.
        HostScope host;
        engine::HeadlessRuntime fresh;
        Game* game = Game::Instance();
        RecordEvents(*game);
        // Drops the "start" and "resume" from creating the host, which are not part of the
        // expected words.
        TakeJournal();
        Journal seen;
        for (const auto& message : c.messages) {
            message(fresh.runtime(), *game);
            Journal step = TakeJournal();
            seen.insert(seen.end(), step.begin(), step.end());
            // The bar is added even when a message wrote nothing, so a silent message can be told
            // from one that never ran.
            seen.push_back("|");
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(Game::IsPaused(), c.pausedAfter);
    }
}

TEST_F(GameTest, AfterQuitNothingIsFoundOrCreated) {
    Game::Instance();
    TakeJournal();
    runtime().SendApplicationQuit();
    EXPECT_TRUE(Game::IsQuitting());
    // The host still exists at this point, yet the look-up gives null: quitting alone is enough to
    // stop a manager being added.
    EXPECT_EQ(FindOrInstantiateManager<SceneDirectorStandIn>(), nullptr);
    engine::Object::Destroy(Game::HostObject());
    // Destroy takes effect with the frame, so one must pass before the host counts as gone.
    StepFrames(1);
    EXPECT_EQ(Game::HostObject(), nullptr);
    EXPECT_EQ(Game::Instance(), nullptr);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Game>().empty());
    // Already paused: losing the host runs no hook.
    EXPECT_EQ(TakeJournal(), (Journal{"pause", "quit"}));
}

TEST_F(GameTest, DestroyingTheHostPausesAndALaterLookUpMakesANewOne) {
    Game* first = Game::Instance();
    TakeJournal();
    engine::Object::Destroy(&first->gameObject());
    StepFrames(1);
    // The host was running, so losing it pauses the app, but no "quit" follows: the app itself
    // goes on and may create another host.
    EXPECT_EQ(TakeJournal(), Journal{"pause"});
    EXPECT_EQ(Game::HostObject(), nullptr);
    EXPECT_TRUE(Game::IsPaused());
    Game* second = Game::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TakeJournal(), (Journal{"start", "resume"}));
    EXPECT_EQ(Game::HostObject(), &second->gameObject());
}

TEST_F(GameTest, ManagersAreFoundOrAddedOnTheHostObject) {
    // With no host at all, the look-up instantiates it and adds the manager there.
    SceneDirectorStandIn* manager = FindOrInstantiateManager<SceneDirectorStandIn>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->gameObject(), Game::HostObject());
    EXPECT_EQ(FindOrInstantiateManager<SceneDirectorStandIn>(), manager);
    EXPECT_EQ(engine::Object::FindObjectsOfType<Game>().size(), 1u);
    // One placed elsewhere in the scenes is found first.
    engine::Object::DestroyImmediate(manager);
    auto* placed = engine::GameObject::Create("elsewhere")->AddComponent<SceneDirectorStandIn>();
    EXPECT_EQ(FindOrInstantiateManager<SceneDirectorStandIn>(), placed);
}

TEST_F(GameTest, ABrokenHostPrefabRaises) {
    // Two separate failures: first there is no prefab under the path, then there is one whose
    // object carries no Game component. Each has its own exception type.
    engine::Resources::Unregister(kHostPath);
    EXPECT_THROW(Game::Instance(), engine::EngineException);
    RegisterHost(/*withGame=*/false);
    EXPECT_THROW(Game::Instance(), engine::NullReferenceException);
}

TEST_F(GameTest, TheInputSwitchGatesInput) {
    Game* game = Game::Instance();
    EXPECT_TRUE(game->IsInputEnabled());
    EXPECT_TRUE(engine::GestureManager::deliveryEnabled());
    game->SetInputEnabled(false);
    EXPECT_FALSE(game->IsInputEnabled());
    EXPECT_FALSE(game->GetComponent<InputSwitch>()->enabled());
    // No pointer reaches a gesture while input is off.
    EXPECT_FALSE(engine::GestureManager::deliveryEnabled());
    game->SetInputEnabled(true);
    EXPECT_TRUE(game->IsInputEnabled());
    EXPECT_TRUE(engine::GestureManager::deliveryEnabled());
    // The switch was left on, but an inactive host counts as input off, and gesture delivery stops
    // with it.
    game->gameObject().SetActive(false);
    EXPECT_FALSE(game->IsInputEnabled());
    EXPECT_FALSE(engine::GestureManager::deliveryEnabled());
}

TEST_F(GameTest, WithoutAnInputComponentInputCallsRaise) {
    // Registers over the prefab the fixture put under the same path, so it must come before the
    // first Instance call creates a host from it.
    RegisterHost(/*withGame=*/true, /*withInput=*/false);
    Game* game = Game::Instance();
    EXPECT_THROW(static_cast<void>(game->IsInputEnabled()), engine::NullReferenceException);
    EXPECT_THROW(game->SetInputEnabled(true), engine::NullReferenceException);
}

TEST_F(GameTest, TheHostStepsActionsAndOnlyUnscaledOnesMoveAtTimeScaleZero) {
    Game::Instance();
    auto* target = engine::GameObject::Create("target")->AddComponent<GameObjectTarget>();
    testing::CallLog log;
    ActionManager& manager = ActionManager::Instance();
    manager.Run(*target, testing::Probe("scaled", 1.0f, log), ActionTimeMode::Default);
    manager.Run(*target, testing::Probe("unscaled", 1.0f, log), ActionTimeMode::Unscaled);
    StepFrames(2);
    // Each entry is a name and the time reached. The first frame steps an action at 0 and the
    // second at 0.02, so a frame lasts 0.02 seconds here.
    EXPECT_EQ(log, (testing::CallLog{"scaled:0", "unscaled:0", "scaled:0.02", "unscaled:0.02"}));
    log.clear();
    engine::Time::SetTimeScale(0.0f);
    StepFrames(2);
    // At time scale 0 the scaled action is still stepped each frame but stays at 0.02, while the
    // unscaled one goes on to 0.04 and 0.06.
    EXPECT_EQ(log,
              (testing::CallLog{"scaled:0.02", "unscaled:0.04", "scaled:0.02", "unscaled:0.06"}));
    // The probes write to the local log, so they must stop before it goes out of scope.
    manager.StopAllActions(*target);
}

TEST_F(GameTest, HostClipsSurviveASceneUnloadAndUnloadUnusedAssets) {
    const std::vector<float> silence(100, 0.0f);
    for (const char* path : {"Test/Click", "Test/Other"}) {
        engine::Resources::Register(
            path, [path, silence] { return engine::AudioClip::Create(path, 1, 44100, silence); });
    }
    engine::SceneManager::RegisterScene("ClipScene", [](engine::Scene) {
        // Only this clip is kept in the static ClickSounds list. The other is loaded and dropped,
        // which makes it the control: it must be unloaded while this one stays.
        Game::ClickSounds.push_back(engine::Resources::Load<engine::AudioClip>("Test/Click"));
        engine::Resources::Load<engine::AudioClip>("Test/Other");
    });
    engine::SceneManager::LoadSceneAsync("ClipScene", engine::LoadSceneMode::Additive);
    StepFrames(2);
    ASSERT_EQ(Game::ClickSounds.size(), 1u);
    const engine::AudioClip* held = Game::ClickSounds[0].get();
    // A weak pointer does not count as a use, so the test can watch the clip without keeping it
    // loaded.
    const std::weak_ptr<engine::AudioClip> other =
        engine::Resources::Load<engine::AudioClip>("Test/Other");

    engine::SceneManager::UnloadSceneAsync("ClipScene");
    StepFrames(2);
    engine::Resources::UnloadUnusedAssets();

    EXPECT_TRUE(other.expired());
    ASSERT_NE(Game::ClickSounds[0], nullptr);
    EXPECT_EQ(Game::ClickSounds[0]->name(), "Test/Click");
    // Loading the path again must return the very clip that was held; a freshly built copy would
    // have another address.
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("Test/Click").get(), held);
    for (const char* path : {"Test/Click", "Test/Other"})
        engine::Resources::Unregister(path);
}

}  // namespace
}  // namespace orvo
