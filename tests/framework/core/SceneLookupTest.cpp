/*
 * Checks that a component look-up by type stays within the scene it is given and answers null for
 * an invalid, an empty or an unloading scene. The fixture registers two scenes, each building one
 * object that carries the scene's own name, so the name of a found marker's object tells where it
 * came from. The unloading case can't be observed from the test body between frames, so the marker
 * probes it in OnDestroy and leaves the answer in a static.
 */
#include "framework/core/SceneLookup.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

// Looks itself up in its scene while that scene unloads.
class Marker : public engine::MonoBehaviour {
  public:
    void Awake() override { scene = gameObject().scene(); }
    void OnDestroy() override { foundWhileUnloading = FindInScene<Marker>(scene) != nullptr; }

    engine::Scene scene;
    // Starts as true, so the final check passes only if OnDestroy really ran and its look-up
    // returned null. It is static because the marker is gone by the time it is read.
    static inline bool foundWhileUnloading = true;
};

class SceneLookupTest : public engine::EngineTest {
  protected:
    SceneLookupTest() {
        for (const char* name : {"first", "second"}) {
            // The builder runs later, when the scene loads. Capturing the bare pointer is enough
            // because it points to a string literal.
            engine::SceneManager::RegisterScene(name, [name](engine::Scene) {
                engine::GameObject::Create(name)->AddComponent<Marker>();
            });
        }
    }
    ~SceneLookupTest() override {
        engine::SceneManager::UnregisterScene("first");
        engine::SceneManager::UnregisterScene("second");
    }
};

TEST_F(SceneLookupTest, FindsOnlyInTheGivenLoadedScene) {
    // A decoy: a look-up that ignored its scene argument could return this marker, and the name
    // check below would expose it.
    engine::GameObject::Create("active scene")->AddComponent<Marker>();
    engine::SceneManager::LoadSceneAsync("first", engine::LoadSceneMode::Additive);
    engine::SceneManager::LoadSceneAsync("second", engine::LoadSceneMode::Additive);
    // Loading is asynchronous, so the scenes are looked up only after frames have passed.
    StepFrames(2);
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        const engine::Scene scene = engine::SceneManager::GetSceneByName(name);
        ASSERT_TRUE(scene.isLoaded());
        Marker* found = FindInScene<Marker>(scene);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->gameObject().name(), name);
    }
    EXPECT_EQ(FindInScene<Marker>(engine::Scene()), nullptr);
    const engine::Scene empty = engine::SceneManager::CreateScene("empty");
    EXPECT_EQ(FindInScene<Marker>(empty), nullptr);
    // A scene that is unloading counts as not loaded, though its objects still exist.
    engine::SceneManager::UnloadSceneAsync("first");
    StepFrames(2);
    EXPECT_FALSE(Marker::foundWhileUnloading);
}

}  // namespace
}  // namespace orvo
