#pragma once

#include <functional>
#include <string>

#include "content/FrameworkContent.h"
#include "content/SampleScenes.h"
#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Game.h"
#include "framework/core/SceneLookup.h"
#include "framework/core/SettingsAsset.h"
#include "framework/scenes/DialogManager.h"
#include "framework/scenes/SceneDirector.h"
#include "framework/scenes/SceneSound.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HostScope.h"

namespace content {

// A running host with the framework's content and the sample scenes registered.
class SceneTest : public engine::EngineTest {
  protected:
    SceneTest() {
        game_ = orvo::Game::Instance();
        director_ = orvo::SceneDirector::Instance();
    }
    ~SceneTest() override {
        orvo::SceneSound::LoadClip = nullptr;
        orvo::SceneSound::PlaySound = nullptr;
        orvo::SceneSound::SetDialogSnapshot = nullptr;
    }

    // Step frames until the condition holds; false when it did not within the frames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    // Step until the director has nothing running.
    bool RunDirector(int maxFrames = 200) {
        return RunUntil([&] { return director_->Requests().empty(); }, maxFrames);
    }

    template <class T>
    T* Find(const std::string& sceneName) {
        return orvo::FindInScene<T>(engine::SceneManager::GetSceneByName(sceneName));
    }

    orvo::testing::HostScope host_{[] {
        RegisterFrameworkContent();
        RegisterSampleScenes();
    }};
    orvo::Game* game_ = nullptr;
    orvo::SceneDirector* director_ = nullptr;
};

}  // namespace content
