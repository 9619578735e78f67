/*
 * Drives scene loading, unloading, merging and creation frame by frame in a headless runtime. A
 * load or unload request only starts the operation; the tests step frames to finish it, then check
 * scene handles, root objects and the order of events. That order comes from a shared journal,
 * where Recorder components write "label:event" entries and some handlers add their own. Scene
 * builders are registered statically, so each one registered here is unregistered again, by its
 * test or by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Debug.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;
using testing::TakeJournal;
using Entries = std::vector<std::string>;

// A scene with one root "<name> root" holding a recorder labelled with the scene's name,
// and a child object.
void RegisterRecorderScene(const std::string& name) {
    // The name is captured by value because the builder runs when the scene loads, long after this
    // function has returned.
    SceneManager::RegisterScene(name, [name](Scene) {
        GameObject* root = GameObject::Create(name + " root");
        // The label is set after the component is added and still shows in its Awake entry,
        // because objects made by a builder wake only once the builder is done.
        root->AddComponent<Recorder>()->label = name;
        GameObject::Create("child")->transform().SetParent(&root->transform());
    });
}

class SceneManagerTest : public EngineTest {
  protected:
    SceneManagerTest() {
        // Empties the journal, so entries left by an earlier test cannot show up in this one.
        TakeJournal();
        RegisterRecorderScene("Level");
        RegisterRecorderScene("Menu");
    }
    ~SceneManagerTest() override {
        SceneManager::UnregisterScene("Level");
        SceneManager::UnregisterScene("Menu");
        TakeJournal();
    }
};

// Follows one additive load from request to completion: nothing is built or logged at the request,
// and the next frame runs wake-up, the loaded event and the completed handler in that order.
TEST_F(SceneManagerTest, AdditiveLoadCompletesOnALaterFrameAfterItsObjectsWoke) {
    SceneManager::sceneLoaded().Add([](Scene scene, LoadSceneMode mode) {
        Journal().push_back("sceneLoaded " + scene.name() +
                            (mode == LoadSceneMode::Additive ? " additive" : " single"));
    });
    const Scene before = SceneManager::GetActiveScene();
    auto operation = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_NE(operation, nullptr);
    operation->AddCompletedHandler([](AsyncOperation& op) {
        Journal().push_back(std::string("completed, done: ") + (op.isDone() ? "yes" : "no"));
    });
    EXPECT_FALSE(operation->isDone());
    // The loading scene is there by name, not yet loaded; it is the one that completes.
    const Scene loading = SceneManager::GetSceneByName("Level");
    EXPECT_TRUE(loading.IsValid());
    EXPECT_FALSE(loading.isLoaded());
    EXPECT_EQ(loading.rootCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene(), before);
    // Only loaded scenes count here, so the total stays 1 although the loading scene can already
    // be found by name.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(TakeJournal(), Entries{});

    StepFrames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    const Entries journal = TakeJournal();
    ASSERT_GE(journal.size(), 4u);
    // Only the first four entries are compared, since the recorder goes on to log its start and
    // update events in the same frame.
    EXPECT_EQ(Entries(journal.begin(), journal.begin() + 4),
              (Entries{"Level:Awake", "Level:OnEnable", "sceneLoaded Level additive",
                       "completed, done: yes"}));

    const Scene level = SceneManager::GetSceneByName("Level");
    // The handle taken while the scene was loading is the same scene after it, so callers may keep
    // it.
    EXPECT_EQ(level, loading);
    EXPECT_TRUE(level.isLoaded());
    EXPECT_EQ(level.rootCount(), 1);
    EXPECT_EQ(level.GetRootGameObjects().front()->name(), "Level root");
    EXPECT_EQ(level.GetRootGameObjects().front()->transform().GetChild(0)->gameObject().scene(),
              level);
    EXPECT_EQ(SceneManager::GetActiveScene(), before);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(Object::FindObjectOfType<Recorder>(), nullptr);
}

// Makes its own runtime instead of using the fixture, because the number of frames a load takes is
// set through the options passed at construction.
TEST(SceneLoadProgressTest, ASlowLoadReportsProgressUntilItsFrameComes) {
    RuntimeOptions options;
    options.sceneLoadFrames = 3;
    HeadlessRuntime engine(0.02, options);
    SceneManager::RegisterScene("Slow", [](Scene) { GameObject::Create("slow"); });
    auto operation = SceneManager::LoadSceneAsync("Slow", LoadSceneMode::Additive);
    std::vector<float> progress;
    for (int frame = 0; frame < 3; ++frame) {
        // Read before each step, so entry n is the progress after n frames.
        progress.push_back(operation->progress());
        const Scene loading = SceneManager::GetSceneByName("Slow");
        EXPECT_TRUE(loading.IsValid());
        EXPECT_FALSE(loading.isLoaded());
        engine.StepFrames(1);
    }
    EXPECT_TRUE(operation->isDone());
    // The values fit 0.9 * frames done / 3: one frame gives 0.3 and two give 0.6. The full 1.0 is
    // seen only on a finished load.
    EXPECT_NEAR(progress[1], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[2], 0.6f, 1e-6f);
    EXPECT_TRUE(SceneManager::GetSceneByName("Slow").isLoaded());
    SceneManager::UnregisterScene("Slow");
}

// Requests a single and an additive load before the same frame, then a load whose builder is taken
// away before its frame comes.
TEST_F(SceneManagerTest, ALoadingSceneSurvivesASingleLoadAndVanishesWhenItsBuilderIsGone) {
    LogCapture log;
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Single);
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
    const Scene menu = SceneManager::GetSceneByName("Menu");
    // The name of a loading scene is taken, and nothing moves into it before it has loaded.
    EXPECT_THROW(SceneManager::CreateScene("Menu"), ArgumentException);
    EXPECT_THROW(SceneManager::MoveGameObjectToScene(GameObject::Create("early"), menu),
                 ArgumentException);
    StepFrames(1);
    // The single load unloaded what was loaded, not the scene still on its way.
    EXPECT_TRUE(SceneManager::GetSceneByName("Level").isLoaded());
    EXPECT_TRUE(menu.isLoaded());
    // One root means that only the builder's object is there; "early" was not moved in.
    EXPECT_EQ(menu.rootCount(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    SceneManager::RegisterScene("Gone", [](Scene) { GameObject::Create("gone"); });
    SceneManager::LoadSceneAsync("Gone", LoadSceneMode::Additive);
    const Scene gone = SceneManager::GetSceneByName("Gone");
    EXPECT_TRUE(gone.IsValid());
    // The load has been requested but not built. Without its builder the scene cannot be made, so
    // the next frame logs an error and the handle taken above turns invalid.
    SceneManager::UnregisterScene("Gone");
    StepFrames(1);
    EXPECT_FALSE(gone.IsValid());
    EXPECT_FALSE(SceneManager::GetSceneByName("Gone").IsValid());
    EXPECT_EQ(log.Count(LogType::Error, "'Gone' was unregistered"), 1);
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButNotPersistentObjects) {
    GameObject* transient = GameObject::Create("transient");
    transient->AddComponent<Recorder>()->label = "transient";
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Recorder>()->label = "keeper";
    Object::DontDestroyOnLoad(keeper);
    Handle<GameObject> transientHandle(transient);
    Handle<GameObject> keeperHandle(keeper);
    const Scene first = SceneManager::GetActiveScene();
    int unloaded = 0;
    // Adds 1 for the expected scene and 100 for another, so a total of exactly 1 proves a single
    // event for the right scene.
    SceneManager::sceneUnloaded().Add([&](Scene scene) { unloaded += scene == first ? 1 : 100; });
    // Lets the clock pass one second before the load. Afterwards total time is still above 1 while
    // time since level load is one 0.02 s frame, which shows that only the latter restarts.
    StepSeconds(1.0);
    // Drops what the two recorders logged during setup, so the journal starts with the load's own
    // effects.
    TakeJournal();

    SceneManager::LoadSceneAsync("Level");
    StepFrames(1);
    EXPECT_FALSE(transientHandle);
    EXPECT_TRUE(keeperHandle);
    // The old scene's object is disabled and destroyed before the new scene writes its first
    // entry.
    EXPECT_EQ(Entries(Journal().begin(), Journal().begin() + 2),
              (Entries{"transient:OnDisable", "transient:OnDestroy"}));
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByName("Level"));
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    // The scene that holds persistent objects is not counted, so only Level remains.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.02f, 1e-5f);
    EXPECT_GT(Time::time(), 1.0f);
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjectsOnALaterFrame) {
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    StepFrames(1);
    const Scene level = SceneManager::GetSceneByName("Level");
    GameObject* root = level.GetRootGameObjects().front();
    Handle<GameObject> rootHandle(root);
    // An object of the scene made persistent leaves it and survives the unload.
    GameObject* rescued = GameObject::Create("rescued");
    SceneManager::MoveGameObjectToScene(rescued, level);
    Object::DontDestroyOnLoad(rescued);
    Handle<GameObject> rescuedHandle(rescued);
    std::vector<int> unloadedHandles;
    std::string unloadedName;
    // Starts as true, so finding it false later proves that the handler ran and saw an unloaded
    // scene.
    bool loadedInHandler = true;
    SceneManager::sceneUnloaded().Add([&](Scene scene) {
        // Kept as a number, so it can still be compared once the scene itself is no longer valid.
        unloadedHandles.push_back(scene.handle());
        // Handlers tell which scene went by its name (the dialog queue does).
        unloadedName = scene.name();
        loadedInHandler = scene.isLoaded();
    });
    TakeJournal();

    auto operation = SceneManager::UnloadSceneAsync(level);
    ASSERT_NE(operation, nullptr);
    // The request alone destroys nothing; the objects live until the next frame is stepped.
    EXPECT_TRUE(rootHandle);
    EXPECT_FALSE(operation->isDone());
    StepFrames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(rootHandle);
    EXPECT_TRUE(rescuedHandle);
    EXPECT_FALSE(level.IsValid());
    EXPECT_EQ(unloadedHandles, (std::vector<int>{level.handle()}));
    EXPECT_EQ(unloadedName, "Level");
    EXPECT_FALSE(loadedInHandler);
    EXPECT_EQ(Entries(Journal().begin(), Journal().begin() + 2),
              (Entries{"Level:OnDisable", "Level:OnDestroy"}));
}

// Separates two kinds of misuse: some requests log an error and return null, while those naming no
// existing scene to unload throw.
TEST_F(SceneManagerTest, UnloadMisuseIsReportedWithoutHarm) {
    LogCapture log;
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    StepFrames(1);
    const Scene level = SceneManager::GetSceneByName("Level");
    EXPECT_NE(SceneManager::UnloadSceneAsync(level), nullptr);
    // Asked again before a frame has passed, while the first unload is still pending.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(level), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "already being unloaded"), 1);

    GameObject* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(keeper->scene()), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "persistent scene"), 1);
    EXPECT_THROW(SceneManager::UnloadSceneAsync(Scene()), ArgumentException);
    EXPECT_THROW(SceneManager::UnloadSceneAsync("Nowhere"), ArgumentException);

    // Loading an unknown name is logged and gives null, unlike unloading one, which throws.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Unregistered"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "'Unregistered' couldn't be loaded"), 1);
}

TEST_F(SceneManagerTest, MergeMovesEveryRootIntoAFreshlyNamedScene) {
    // The same scene loaded twice, each copy merged into a scene of its own name.
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
    StepFrames(1);
    std::vector<Scene> unique;
    for (int n = 1; n <= 2; ++n) {
        // Two scenes share this name. Each pass takes one of them, and merging makes that one
        // invalid, so the second pass finds the other copy.
        const Scene loaded = SceneManager::GetSceneByName("Menu");
        ASSERT_TRUE(loaded.isLoaded());
        Handle<GameObject> root(loaded.GetRootGameObjects().front());
        const Scene named = SceneManager::CreateScene("Menu#" + std::to_string(n));
        SceneManager::MergeScenes(loaded, named);
        EXPECT_FALSE(loaded.IsValid());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->scene(), named);
        // Only roots are moved by the merge, and their children must report the new scene as well.
        EXPECT_EQ(root->transform().GetChild(0)->gameObject().scene(), named);
        unique.push_back(named);
    }
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());
    EXPECT_EQ(unique[0].rootCount(), 1);
    EXPECT_EQ(unique[1].rootCount(), 1);
    EXPECT_THROW(SceneManager::CreateScene("Menu#1"), ArgumentException);
    EXPECT_THROW(SceneManager::CreateScene(""), ArgumentException);
    EXPECT_THROW(SceneManager::MergeScenes(unique[0], unique[0]), ArgumentException);
}

TEST_F(SceneManagerTest, MergingTheActiveSceneMakesTheDestinationActive) {
    const Scene first = SceneManager::GetActiveScene();
    GameObject::Create("in first");
    const Scene target = SceneManager::CreateScene("Target");
    SceneManager::MergeScenes(first, target);
    EXPECT_EQ(SceneManager::GetActiveScene(), target);
    EXPECT_EQ(GameObject::Create("new")->scene(), target);
    // The two roots are "in first", brought over by the merge, and "new", created once the target
    // was active.
    EXPECT_EQ(target.rootCount(), 2);
}

TEST_F(SceneManagerTest, NewObjectsGoToTheActiveSceneOrTheSceneBeingBuilt) {
    const Scene other = SceneManager::CreateScene("Other");
    EXPECT_TRUE(SceneManager::SetActiveScene(other));
    EXPECT_EQ(GameObject::Create("a")->scene(), other);
    // An invalid scene is refused with false, and the active scene stays Other, as the check after
    // the load confirms.
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));

    Scene builtInto;
    // Captures builtInto by reference, which holds because the builder runs inside StepFrames
    // below, while this test is still in scope.
    SceneManager::RegisterScene("Builder", [&](Scene scene) {
        builtInto = scene;
        const Prefab prefab("Spawned", [](GameObject&) {});
        // Uses a prefab instead of a plain object, so instantiation too must land in the scene
        // being built and not in the active one.
        Object::Instantiate(prefab);
    });
    SceneManager::LoadSceneAsync("Builder", LoadSceneMode::Additive);
    StepFrames(1);
    const Scene builder = SceneManager::GetSceneByName("Builder");
    EXPECT_EQ(builtInto, builder);
    EXPECT_EQ(builder.GetRootGameObjects().front()->name(), "Spawned");
    EXPECT_EQ(SceneManager::GetActiveScene(), other);
    // A newly loaded scene takes the last index.
    EXPECT_EQ(SceneManager::GetSceneAt(SceneManager::sceneCount() - 1), builder);
    EXPECT_THROW(SceneManager::GetSceneAt(9), ArgumentOutOfRangeException);
    SceneManager::UnregisterScene("Builder");
}

TEST_F(SceneManagerTest, ThrowsOfAnyKindFromBuildersAndHandlersAreLoggedAndTheBuildCloses) {
    LogCapture log;
    SceneManager::RegisterScene("Broken", [](Scene) {
        GameObject::Create("Broken root")->AddComponent<Recorder>()->label = "Broken";
        // An int here, and an int and a char in the handlers below, are not exception objects, so
        // only a handler that catches everything can stop them from leaving StepFrames.
        throw 42;
    });
    SceneManager::sceneLoaded().Add([](Scene, LoadSceneMode) { throw 7; });
    auto operation = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    ASSERT_NE(operation, nullptr);
    operation->AddCompletedHandler([](AsyncOperation&) { throw 'x'; });

    EXPECT_NO_THROW(StepFrames(1));
    EXPECT_TRUE(operation->isDone());
    // What was built before the throw woke and took part in the rest of the frame.
    EXPECT_EQ(TakeJournal(), (Entries{"Broken:Awake", "Broken:OnEnable", "Broken:Start",
                                      "Broken:FixedUpdate", "Broken:Update", "Broken:LateUpdate"}));
    EXPECT_TRUE(SceneManager::GetSceneByName("Broken").IsValid());
    EXPECT_EQ(log.Count(LogType::Error, "Unknown exception thrown by a scene builder"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Unknown exception thrown by a scene event handler"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Unknown exception thrown by a completed handler"), 1);

    // The failed build is closed: later objects wake at once, in the active scene.
    GameObject* after = GameObject::Create("after");
    after->AddComponent<Recorder>();
    // Outside a build the component wakes inside AddComponent. No label has been set, so its
    // entries carry the recorder's "?".
    EXPECT_EQ(TakeJournal(), (Entries{"?:Awake", "?:OnEnable"}));
    EXPECT_EQ(after->scene(), SceneManager::GetActiveScene());
    SceneManager::UnregisterScene("Broken");
}

}  // namespace
}  // namespace engine
