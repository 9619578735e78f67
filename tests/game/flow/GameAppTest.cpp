/*
 * Starts the whole game through its installed delegate and checks the engine settings, the
 * registered achievements, the start scene and when the save file is written. The delegate has to
 * be in place before the host starts, so the installation sits in a base class of its own. The
 * tests then drive the host by stepping frames, pausing, resuming and restarting, and watch a
 * shared counter of notification cancellations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/FrameworkContent.h"
#include "engine/app/Application.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "framework/core/Game.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/GameCenterService.h"
#include "framework/services/LocalNotifications.h"
#include "game/data/AchievementRegistry.h"
#include "game/data/SaveStore.h"
#include "game/data/SoundRegistry.h"
#include "game/flow/GameApp.h"
#include "game/flow/StartScreen.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Counts the cancellations of every pending notification.
class CountingNotifications : public orvo::LocalNotificationsImpl {
  public:
    explicit CountingNotifications(int& cancelled) : cancelled_(cancelled) {}
    void CancelAll() override { ++cancelled_; }

  private:
    int& cancelled_;
};

// Installs the delegate (and a notification scheduler that counts) before the shared fixture
// instantiates the host.
struct DelegateInstalled {
    DelegateInstalled() {
        orvo::LocalNotifications::SetImplementation(
            std::make_unique<CountingNotifications>(cancelled));
        GameApp::Install();
    }
    // Takes back the global hooks. The counting scheduler is replaced here because it holds a
    // reference to the counter, which ends with this object.
    ~DelegateInstalled() {
        content::SetHostExtension({});
        GameApp::SetStartScene({});
        orvo::LocalNotifications::SetImplementation(nullptr);
    }
    int cancelled = 0;
};

// The order of the bases matters: C++ constructs them from left to right and destroys them in
// reverse, so the delegate is installed before GameTest starts the host and removed after GameTest
// is gone.
class GameAppTest : public DelegateInstalled, public testing::GameTest {};

TEST_F(GameAppTest, StartConfiguresTheEngineRegistersAchievementsAndOpensTheStartScene) {
    EXPECT_EQ(engine::Application::targetFrameRate(), GameApp::kTargetFrameRate);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_FALSE(orvo::Game::IsPaused()) << "resumed right after the start";
    EXPECT_EQ(cancelled, 1) << "the first resume clears pending notifications";

    // Plain addresses are compared, so the service must hold the very objects of the registry, in
    // this order and without duplicates.
    std::vector<const orvo::GameCenterAchievement*> expected;
    for (int level = 1; level <= AchievementRegistry::kLevelCount; ++level)
        expected.push_back(AchievementRegistry::GetLevel(level).get());
    for (int index = 0; index < AchievementRegistry::kNamedCount; ++index)
        expected.push_back(AchievementRegistry::GetNamed(index).get());
    std::vector<const orvo::GameCenterAchievement*> registered;
    for (const auto& record : orvo::GameCenterService::Achievements())
        registered.push_back(record.get());
    ASSERT_EQ(registered.size(), 66u);
    EXPECT_EQ(registered, expected) << "level achievements first, then the named ones in order";
    EXPECT_TRUE(orvo::GameCenterService::IsInitialized()) << "started after the registration";

    EXPECT_EQ(orvo::Game::ClickSounds,
              std::vector<SoundRegistry::Clip>{SoundRegistry::GetPreloadSoundA()});
    EXPECT_EQ(orvo::Game::DialogOpenSounds,
              std::vector<SoundRegistry::Clip>{SoundRegistry::GetPreloadSoundB()});
    EXPECT_EQ(orvo::Game::DialogCloseSounds, orvo::Game::DialogOpenSounds);
    ASSERT_NE(orvo::Game::ClickSounds.front(), nullptr);

    StepFrames(2);
    EXPECT_FALSE(host_->IsInputEnabled()) << "input is off while the start scene loads";
    const StartScreenRoot* root = nullptr;
    // Loading takes an unknown number of frames. The limit of 30 turns a scene that never appears
    // into a failure instead of an endless loop.
    for (int frame = 0; frame < 30 && root == nullptr; ++frame) {
        StepFrames(1);
        root = engine::Object::FindObjectOfType<StartScreenRoot>();
    }
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().name(), GameApp::kDefaultStartScene);
    for (int frame = 0; frame < 60 && !host_->IsInputEnabled(); ++frame)
        StepFrames(1);
    EXPECT_TRUE(host_->IsInputEnabled()) << "back on once the scene is in";
}

TEST_F(GameAppTest, PauseWritesTheSaveFileOnlyAfterAChange) {
    std::error_code error;
    // The error code overload does not throw, and the result is ignored because the file may not
    // exist yet.
    std::filesystem::remove(SaveFilePath(), error);
    host_->Pause();
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath())) << "nothing changed";
    host_->Resume();
    // One cancellation came from the start and one from this resume.
    EXPECT_EQ(cancelled, 2);
    // Picks a volume that differs from the stored one, so there is a real change to write.
    SaveStore::SetMusicVolume(SaveStore::GetMusicVolume() == 3 ? 4 : 3);
    host_->Pause();
    EXPECT_TRUE(std::filesystem::exists(SaveFilePath()));
    const int written = SaveStore::GetMusicVolume();
    // After the restart the volume must come back as it was saved by the pause.
    Restart();
    EXPECT_EQ(SaveStore::GetMusicVolume(), written);
}

TEST_F(GameAppTest, UnlockAllLevelsOpensEveryCampaignLevel) {
    GameApp::UnlockAllLevels();
    EXPECT_EQ(SaveStore::GetHighestLevel(), AchievementRegistry::kLevelCount);
}

}  // namespace
}  // namespace game
