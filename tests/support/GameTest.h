#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/FrameworkContent.h"
#include "engine/app/Application.h"
#include "framework/core/Game.h"
#include "framework/services/GameCenterService.h"
#include "framework/storage/FileStorage.h"
#include "game/GameContent.h"
#include "game/data/AchievementRegistry.h"
#include "game/data/SaveData.h"
#include "game/data/SaveStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HostScope.h"
#include "tests/support/TempDirectory.h"
#include "timecontrol/TimeControlContent.h"

namespace game::testing {

// A running host with the framework's, the time-control system's and the game's content, and the
// save data loaded from a fresh temporary data folder; the game suites share it.
class GameTest : public engine::EngineTest {
  protected:
    GameTest() {
        orvo::GameCenterService::ResetProcessState();
        AchievementRegistry::Forget();
        SaveData::Reset();
        if (!engine::Application::SetPersistentDataPath(dataFolder_.path().string())) {
            ADD_FAILURE() << "cannot use " << dataFolder_.path() << " as the data folder";
        }
        host_ = orvo::Game::Instance();
        SaveStore::Load();
    }
    ~GameTest() override {
        AchievementRegistry::Forget();
        orvo::GameCenterService::ResetProcessState();
        SaveData::Reset();
        engine::Application::Reset();
    }

    // Save, forget the save data and load it again from the file, as the next run would.
    void Restart() {
        SaveStore::Save();
        AchievementRegistry::Forget();
        SaveData::Reset();
        SaveStore::Load();
    }
    // Return the path of the save file's main copy.
    std::filesystem::path SaveFilePath() const {
        return orvo::FileStorage::FullPath(orvo::PersistentSettings::kFileName,
                                           orvo::FileVariant::Main);
    }

    engine::TempDirectory dataFolder_{"blocktime-game"};
    orvo::testing::HostScope hostScope_{[] {
        content::RegisterFrameworkContent();
        timecontrol::RegisterTimeControlContent();
        game::RegisterGameContent();
    }};
    orvo::Game* host_ = nullptr;
};

}  // namespace game::testing
