#include "content/FrameworkContent.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resource/Resources.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/FrameworkSettings.h"
#include "framework/core/Game.h"
#include "framework/core/InputSwitch.h"
#include "framework/core/PlatformSettings.h"
#include "tests/support/EngineTest.h"

namespace content {
namespace {

class FrameworkContentTest : public engine::EngineTest {
  protected:
    FrameworkContentTest() {
        orvo::Game::ResetProcessState();
        orvo::SettingsAsset::ClearCachedInstance();
        RegisterFrameworkContent();
    }
    ~FrameworkContentTest() override {
        engine::Resources::Unregister(std::string(orvo::Game::HostPrefabPath));
        engine::Resources::Unregister(std::string(orvo::SettingsAsset::ResourcePath));
        orvo::SettingsAsset::ClearCachedInstance();
        orvo::Game::ResetProcessState();
    }
};

TEST_F(FrameworkContentTest, TheHostPrefabStartsARunningHostWithInput) {
    orvo::Game* game = orvo::Game::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->GetComponent<orvo::InputSwitch>(), nullptr);
    EXPECT_TRUE(game->IsInputEnabled());
    EXPECT_FALSE(orvo::Game::IsPaused());
    EXPECT_TRUE(orvo::FrameworkRoot::Instance()->IsInitialized());
}

TEST_F(FrameworkContentTest, TheSettingsAssetIsTheDesktopPlatformSettings) {
    orvo::PlatformSettings& settings = orvo::FrameworkSettings::PlatformSettings();
    EXPECT_EQ(settings.appId, "io.blocktime");
    EXPECT_EQ(settings.notificationAction, "Play");
    EXPECT_EQ(&orvo::FrameworkSettings::Current(), &settings);
    EXPECT_FALSE(settings.GameServicesOptions().supportGameCenterGroups);
}

}  // namespace
}  // namespace content
