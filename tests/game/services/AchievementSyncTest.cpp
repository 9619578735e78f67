/*
 * Runs an achievement sync from the game's registry through the plugin down to a file, with the
 * file work queued on an executor that the test drains by hand. The fixture installs a local
 * service as the shared one and starts the game side with auto sync off, so a sync starts when the
 * test asks for it. Sync then alternates between running queued work and stepping a frame until
 * the callback reports. Shared state is reset before and after a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/GameCenterNative.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/GameCenterService.h"
#include "game/data/AchievementRegistry.h"
#include "native/LocalGameService.h"
#include "native/OrvoGameCenter.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The game's 66 achievements synced through the plugin and the desktop's local service, whose
// file work the test runs by hand.
class AchievementSyncTest : public testing::GameTest {
  protected:
    AchievementSyncTest() {
        orvo::GameCenterNative::ResetProcessState();
        executor = std::make_shared<native::ManualExecutor>();
        service = std::make_shared<native::LocalGameService>(folder.path().string(), executor);
        native::OrvoGameCenter::ResetShared(service);
        // The player file must exist before Settle runs the queued file work. Its id is the one
        // whose records StoredAchievements reads.
        std::ofstream(folder.path() / native::LocalGameService::kPlayerFile) << "id=ada\n";
        AchievementRegistry::RegisterAll();
        orvo::GameCenterService::SetAutoSync(false);
        orvo::GameCenterService::Initialize();
        Settle();
    }
    ~AchievementSyncTest() override {
        orvo::GameCenterService::Shutdown();
        native::OrvoGameCenter::ResetShared();
        orvo::GameCenterNative::ResetProcessState();
    }
    void Settle() {
        executor->RunAll();
        StepFrames(1);
    }
    // Sync and return its status; requests counts the file work the sync asked for.
    orvo::GameCenterStatus Sync(int& requests) {
        std::optional<orvo::GameCenterStatus> status;
        orvo::GameCenterService::SyncNow(
            [&](orvo::GameCenterService*, const orvo::GameCenterResult& r) {
                status = r.Status();
            });
        requests = 0;
        for (int frame = 0; frame < 400 && !status; ++frame) {
            // Work done in one frame may lead to more in the next, so the counts are added up. The
            // cap of 400 frames ends a sync that doesn't answer, and the check below then fails.
            requests += executor->RunAll();
            StepFrames(1);
        }
        EXPECT_TRUE(status);
        return status.value_or(orvo::GameCenterStatus::Pending);
    }
    int StoredAchievements() {
        std::ifstream in(service->RecordsPath("ada"));
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            lines += line.rfind("A\t", 0) == 0;
        return lines;
    }

    // Declared first and so destroyed last, after the service that works in it.
    engine::TempDirectory folder{"blocktime-game-service"};
    std::shared_ptr<native::ManualExecutor> executor;
    std::shared_ptr<native::LocalGameService> service;
};

TEST_F(AchievementSyncTest, AFreshStoreSendsAllSixtySixOnceThenOnlyWhatChanged) {
    ASSERT_TRUE(orvo::GameCenterService::IsAuthenticated());
    int requests = 0;
    EXPECT_EQ(Sync(requests), orvo::GameCenterStatus::Success);
    EXPECT_EQ(StoredAchievements(), 66);
    for (const auto& record : orvo::GameCenterService::Achievements()) {
        EXPECT_TRUE(record->IsSynced()) << record->Id();
    }
    EXPECT_EQ(Sync(requests), orvo::GameCenterStatus::Success);
    EXPECT_EQ(requests, 0);  // nothing to load again, nothing unsynced

    // Progress made in the game goes out with the next sync, alone.
    AchievementRegistry::GetDeaths()->SetProgress(333);
    // The other 65 records are still synced, so the one changed record makes a single request.
    EXPECT_EQ(Sync(requests), orvo::GameCenterStatus::Success);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(AchievementRegistry::GetDeaths()->IsSynced());
}

}  // namespace
}  // namespace game
